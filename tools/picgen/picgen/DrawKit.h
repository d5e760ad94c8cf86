#pragma once
#include <cairo.h>

#include "picgen/Colour.h"

namespace picgen {

// The drawing helpers shared by every painter, so that all objects share one look: flat
// fills with a soft top-to-bottom shade, a dark rounded outline of constant on-screen
// width, small highlights and soft ground shadows.
class DrawKit {
public:
    DrawKit(cairo_t* cr, double scale) : m_Cr(cr), m_Scale(scale) {}

    cairo_t* Cr() const { return m_Cr; }

    void SetColour(const Colour& c) const;
    // Fills the current path with a vertical shade from y0 (lighter) to y1 (darker), then
    // strokes it with the outline; the path is consumed.
    void Shape(const Colour& fill, double y0, double y1) const;
    // Flat fill and outline.
    void Flat(const Colour& fill) const;
    // Fill without outline.
    void FillOnly(const Colour& fill) const;
    void Stroke(const Colour& c, double pixelWidth) const;
    void Outline() const;
    Colour OutlineColour(const Colour& fill) const;

    void Ellipse(double cx, double cy, double rx, double ry) const;
    void Circle(double cx, double cy, double r) const { Ellipse(cx, cy, r, r); }
    void RoundRect(double x, double y, double w, double h, double r) const;
    void Rect(double x, double y, double w, double h) const;
    void Polygon(const double* xy, int points) const;

    // A union of circles (x, y, r triples) with one outer outline, the soft cloud-like
    // shape of tree tops, bushes, clouds and wool.
    void Blob(const double* circles, int count, const Colour& fill, double y0, double y1) const;

    // A translucent oval on the ground under an object.
    void Shadow(double cx, double cy, double rx, double ry) const;
    // A soft white sheen in the top-left of an area.
    void Highlight(double cx, double cy, double rx, double ry, double alpha = 0.35) const;
    // Two dot eyes with a white glint, facing right.
    void Eye(double cx, double cy, double r) const;

    // Outline width in local units for a given on-screen width.
    double Px(double pixels) const { return pixels / m_Scale; }

private:
    cairo_t* m_Cr;
    double m_Scale;
    mutable Colour m_LastFill;
};

}  // namespace picgen
