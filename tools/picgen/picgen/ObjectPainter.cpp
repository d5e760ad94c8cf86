/*
 * Places scene objects in the picture and reports how much room they take. One static table gives
 * each listed kind its name, extent and mirror flag, and the lookup functions read it through a
 * shared search. Drawing doesn't consult that table: it sets up the object's transform on the
 * cairo context and offers the object to six painters in turn. The extents must therefore be kept
 * in step with what the painters draw, because the difference generator renders and compares just
 * the area that the bounds report.
 */
#include "picgen/ObjectPainter.h"

#include <cmath>

#include "picgen/AnimalPainter.h"
#include "picgen/BuildingPainter.h"
#include "picgen/HomePainter.h"
#include "picgen/NaturePainter.h"
#include "picgen/SpacePainter.h"
#include "picgen/VehiclePainter.h"

namespace picgen {

namespace {

// One table row per kind. A row changes layout and difference cutting, not the drawing itself.
struct KindInfo {
    ObjectKind kind;
    const char* name;
    // Local units relative to the anchor, before scale and mirroring, with y growing downwards.
    // Tree runs from 135 above its anchor to 10 below, while Sun spans 72 on each side.
    double l, t, r, b;
    // When false, the generator refuses the Mirrored change for this kind.
    bool asymmetric;
};

// Extents include outlines and shadows; asymmetric kinds can be mirrored as a difference.
const KindInfo kKinds[] = {
    {ObjectKind::Tree, "Tree", -60, -135, 60, 10, false},
    {ObjectKind::PineTree, "PineTree", -46, -112, 46, 10, false},
    {ObjectKind::PalmTree, "PalmTree", -62, -160, 86, 10, true},
    {ObjectKind::Bush, "Bush", -56, -62, 56, 10, false},
    {ObjectKind::Flower, "Flower", -24, -66, 26, 4, false},
    {ObjectKind::Tulip, "Tulip", -18, -64, 24, 4, false},
    {ObjectKind::Sunflower, "Sunflower", -36, -120, 36, 4, false},
    {ObjectKind::Mushroom, "Mushroom", -34, -52, 34, 8, false},
    {ObjectKind::Rock, "Rock", -48, -48, 48, 10, true},
    {ObjectKind::Cloud, "Cloud", -58, -40, 58, 32, false},
    {ObjectKind::Sun, "Sun", -72, -72, 72, 72, false},
    {ObjectKind::Moon, "Moon", -74, -74, 74, 74, false},
    {ObjectKind::Star, "Star", -26, -26, 26, 22, false},
    {ObjectKind::Haystack, "Haystack", -54, -70, 54, 10, false},
    {ObjectKind::Log, "Log", -52, -32, 52, 8, true},
    {ObjectKind::Seaweed, "Seaweed", -32, -116, 34, 4, true},
    {ObjectKind::Coral, "Coral", -42, -80, 42, 10, true},
    {ObjectKind::SnowPine, "SnowPine", -46, -112, 46, 10, false},
    {ObjectKind::House, "House", -68, -116, 68, 10, true},
    {ObjectKind::Barn, "Barn", -80, -114, 80, 12, false},
    {ObjectKind::Windmill, "Windmill", -76, -172, 76, 10, true},
    {ObjectKind::Castle, "Castle", -92, -170, 94, 12, true},
    {ObjectKind::Tower, "Tower", -54, -254, 54, 10, false},
    {ObjectKind::Lighthouse, "Lighthouse", -42, -168, 42, 10, false},
    {ObjectKind::StreetLamp, "StreetLamp", -48, -166, 48, 6, false},
    {ObjectKind::Bench, "Bench", -54, -54, 54, 8, false},
    {ObjectKind::Birdhouse, "Birdhouse", -26, -110, 26, 6, false},
    {ObjectKind::Tent, "Tent", -62, -88, 62, 10, true},
    {ObjectKind::SandCastle, "SandCastle", -48, -94, 48, 8, true},
    {ObjectKind::Umbrella, "Umbrella", -64, -170, 82, 8, true},
    {ObjectKind::Shop, "Shop", -72, -130, 72, 10, true},
    {ObjectKind::Car, "Car", -60, -64, 60, 8, true},
    {ObjectKind::Bus, "Bus", -84, -80, 84, 8, true},
    {ObjectKind::Boat, "Boat", -52, -66, 58, 8, true},
    {ObjectKind::Sailboat, "Sailboat", -48, -122, 56, 8, true},
    {ObjectKind::Tractor, "Tractor", -54, -94, 60, 10, true},
    {ObjectKind::Rocket, "Rocket", -40, -66, 40, 76, false},
    {ObjectKind::Ufo, "Ufo", -60, -34, 60, 62, false},
    {ObjectKind::Submarine, "Submarine", -78, -64, 66, 32, true},
    {ObjectKind::Balloon, "Balloon", -54, -66, 54, 76, false},
    {ObjectKind::Kite, "Kite", -34, -48, 34, 100, true},
    {ObjectKind::Bird, "Bird", -40, -24, 36, 20, true},
    {ObjectKind::Butterfly, "Butterfly", -32, -30, 32, 24, false},
    {ObjectKind::Fish, "Fish", -54, -34, 42, 30, true},
    {ObjectKind::Jellyfish, "Jellyfish", -36, -34, 36, 46, false},
    {ObjectKind::Starfish, "Starfish", -32, -32, 32, 28, false},
    {ObjectKind::Crab, "Crab", -48, -60, 48, 14, false},
    {ObjectKind::Cow, "Cow", -54, -94, 64, 8, true},
    {ObjectKind::Sheep, "Sheep", -46, -70, 50, 8, true},
    {ObjectKind::Pig, "Pig", -48, -72, 54, 8, true},
    {ObjectKind::Chicken, "Chicken", -34, -60, 36, 6, true},
    {ObjectKind::Cat, "Cat", -48, -86, 32, 6, true},
    {ObjectKind::Fox, "Fox", -68, -80, 60, 8, true},
    {ObjectKind::Owl, "Owl", -28, -76, 28, 6, false},
    {ObjectKind::Rabbit, "Rabbit", -32, -92, 38, 6, true},
    {ObjectKind::Snowman, "Snowman", -48, -144, 48, 8, true},
    {ObjectKind::Sofa, "Sofa", -90, -90, 90, 10, false},
    {ObjectKind::Lamp, "Lamp", -34, -150, 34, 6, false},
    {ObjectKind::FramedPicture, "FramedPicture", -44, -50, 44, 34, true},
    {ObjectKind::Clock, "Clock", -34, -34, 34, 34, false},
    {ObjectKind::PottedPlant, "PottedPlant", -50, -88, 50, 6, false},
    {ObjectKind::Bookshelf, "Bookshelf", -54, -134, 54, 8, false},
    {ObjectKind::Chair, "Chair", -34, -108, 34, 6, true},
    {ObjectKind::Cup, "Cup", -26, -78, 38, 4, true},
    {ObjectKind::Teapot, "Teapot", -50, -76, 60, 6, true},
    {ObjectKind::Apple, "Apple", -30, -52, 30, 6, false},
    {ObjectKind::Orange, "Orange", -26, -54, 26, 6, false},
    {ObjectKind::Cake, "Cake", -54, -94, 54, 6, false},
    {ObjectKind::Bread, "Bread", -50, -48, 50, 6, false},
    {ObjectKind::Bottle, "Bottle", -20, -90, 20, 6, false},
    {ObjectKind::Gift, "Gift", -36, -72, 36, 6, false},
    {ObjectKind::Shell, "Shell", -36, -50, 36, 6, false},
    {ObjectKind::Window, "Window", -70, -80, 70, 74, false},
    {ObjectKind::Planet, "Planet", -46, -46, 46, 46, false},
    {ObjectKind::RingedPlanet, "RingedPlanet", -80, -50, 80, 50, true},
    {ObjectKind::Comet, "Comet", -78, -20, 36, 20, true},
    {ObjectKind::Satellite, "Satellite", -66, -42, 66, 18, false},
    {ObjectKind::Astronaut, "Astronaut", -36, -62, 40, 46, true},
};

// Searches linearly by kind, so rows needn't follow the enum's order. The reference points into
// the static table and stays valid.
const KindInfo& Info(ObjectKind kind) {
    for (const KindInfo& k : kKinds) {
        if (k.kind == kind) return k;
    }
    // A kind without a row gets the first one, so it reports Tree's name and extent.
    return kKinds[0];
}

}  // namespace

const char* ToString(ObjectKind kind) {
    return Info(kind).name;
}

// Writes through all four pointers unchecked, so none may be null. Position, scale and mirroring
// are left to SceneObject::Bounds.
void ObjectPainter::LocalBounds(ObjectKind kind, double* l, double* t, double* r, double* b) {
    const KindInfo& k = Info(kind);
    *l = k.l, *t = k.t, *r = k.r, *b = k.b;
}

bool ObjectPainter::Asymmetric(ObjectKind kind) {
    return Info(kind).asymmetric;
}

void ObjectPainter::Draw(cairo_t* cr, const SceneObject& o) {
    // Returns before the save, which keeps save and restore paired.
    if (o.hidden) return;
    cairo_save(cr);
    // Translating before scaling keeps x and y in picture pixels. With x = 100 and scale 2, local
    // 10 lands at 120; the other order would give 220.
    cairo_translate(cr, o.x, o.y);
    // A negative x factor flips the drawing about its anchor, so the anchor stays put.
    cairo_scale(cr, o.mirrored ? -o.scale : o.scale, o.scale);
    DrawKit k(cr, o.scale);
    // The chain stops at the first painter that returns true, so later ones aren't called.
    bool drawn = NaturePainter::Draw(k, o) || BuildingPainter::Draw(k, o) ||
                 VehiclePainter::Draw(k, o) || AnimalPainter::Draw(k, o) ||
                 HomePainter::Draw(k, o) || SpacePainter::Draw(k, o);
    (void)drawn;
    // Without this, the next object on the same context would inherit this one's transform.
    cairo_restore(cr);
}

// Ignores the hidden flag, so an object about to be added already reports its area. For a mirrored
// PalmTree at (100, 200) with scale 0.5, the sides -62 and 86 become -86 and 62, giving x 53 to
// 135 and y 116 to 209, an 82 by 93 rectangle.
PixelRect SceneObject::Bounds() const {
    double l, t, r, b;
    ObjectPainter::LocalBounds(kind, &l, &t, &r, &b);
    if (mirrored) {
        // Held in a temporary because the old left edge is still needed for the new right one.
        double nl = -r;
        r = -l;
        l = nl;
    }
    // Added after scaling, so it stays 4 picture pixels at any scale.
    const double margin = 4.0;
    // Floor here and ceil below round outwards. A bare cast would truncate towards zero and pull a
    // negative edge inwards, -2.5 becoming -2 instead of -3.
    int x0 = static_cast<int>(std::floor(x + l * scale - margin));
    int y0 = static_cast<int>(std::floor(y + t * scale - margin));
    int x1 = static_cast<int>(std::ceil(x + r * scale + margin));
    int y1 = static_cast<int>(std::ceil(y + b * scale + margin));
    // Not clipped to the picture, so the origin can be negative; Measure intersects it with the
    // picture before rendering.
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace picgen
