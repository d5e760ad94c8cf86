/*
 * Paints a scene through cairo into an off-screen surface and hands back its pixels as an Image.
 * The full-picture call is the region call with the whole frame. Both draw in picture coordinates,
 * and only the window shifts.
 */
#include "picgen/SceneRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "picgen/BackdropPainter.h"
#include "picgen/ObjectPainter.h"

namespace picgen {

Image SceneRenderer::Render(const Scene& scene) {
    return Render(scene, {0, 0, Scene::kWidth, Scene::kHeight});
}

Image SceneRenderer::Render(const Scene& scene, const PixelRect& region) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, region.w, region.h);
    cairo_t* cr = cairo_create(surface);
    // Picture point (region.x, region.y) lands on surface pixel (0, 0), so the painters need not
    // know about the region.
    cairo_translate(cr, -region.x, -region.y);
    cairo_rectangle(cr, region.x, region.y, region.w, region.h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    BackdropPainter::Draw(cr, scene);
    std::vector<size_t> order(scene.objects.size());
    std::iota(order.begin(), order.end(), 0);
    // Objects with equal layer and y keep their list order, so overlaps come out the same on each
    // render.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const SceneObject& oa = scene.objects[a];
        const SceneObject& ob = scene.objects[b];
        if (oa.layer != ob.layer) return oa.layer < ob.layer;
        return oa.y < ob.y;
    });
    for (size_t i : order) {
        const SceneObject& o = scene.objects[i];
        if (o.hidden) continue;
        PixelRect b = o.Bounds();
        if (!b.Overlaps(region)) continue;
        ObjectPainter::Draw(cr, o);
    }
    cairo_destroy(cr);
    Image image = Image::FromSurface(surface);
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace picgen
