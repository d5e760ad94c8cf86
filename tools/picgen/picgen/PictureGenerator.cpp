#include "picgen/PictureGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "picgen/ObjectPainter.h"
#include "picgen/Rng.h"
#include "picgen/SceneComposer.h"
#include "picgen/SceneRenderer.h"
#include "picgen/VisionCheck.h"

namespace picgen {

namespace {

const PixelRect kPicture{0, 0, Scene::kWidth, Scene::kHeight};
// A channel change below this is anti-aliasing noise, not part of the difference.
constexpr int kChangedLevel = 24;
// A patch larger than this would give the difference away and crowd the others out.
constexpr long kMaxPatchArea = 62000;

struct Candidate {
    Difference diff;
    PixelRect region;  // where `changed` was rendered
    Image changed;
};

bool Recolourable(ObjectKind k) {
    return k != ObjectKind::Cloud && k != ObjectKind::Window;
}

// Applies one kind of change to a copy of the object; false when it cannot be done
// there (a move off the picture, a mirror of a symmetric object ...).
bool Apply(DifferenceKind kind, SceneObject& o, Rng& rng) {
    switch (kind) {
        case DifferenceKind::Removed:
            o.hidden = true;
            return true;
        case DifferenceKind::Added:
            o.hidden = false;
            return true;
        case DifferenceKind::Recoloured: {
            if (!Recolourable(o.kind)) return false;
            double turn = rng.Range(110, 220);
            // A new hue alone is lost on a colour-blind player: the new colour is also
            // clearly lighter or darker than the old one.
            double shift = rng.Range(0.4, 0.55);
            Colour turned = o.primary.HueShifted(turn);
            o.primary = o.primary.Luma() > 0.5 ? turned.Darker(shift) : turned.Lighter(shift);
            return true;
        }
        case DifferenceKind::Resized: {
            o.scale *= rng.Chance(0.5) ? 1.4 : 0.66;
            return o.Bounds().Inside(kPicture.Expanded(10));
        }
        case DifferenceKind::Moved: {
            PixelRect b = o.Bounds();
            double step = std::max(45.0, b.w * rng.Range(0.55, 0.8));
            o.x += rng.Chance(0.5) ? step : -step;
            return o.Bounds().Inside(kPicture.Expanded(4));
        }
        case DifferenceKind::Mirrored:
            if (!ObjectPainter::Asymmetric(o.kind)) return false;
            o.mirrored = !o.mirrored;
            return true;
    }
    return false;
}

DifferenceKind PickKind(const SceneObject& o, Rng& rng) {
    if (o.hidden) return DifferenceKind::Added;
    static const DifferenceKind kKinds[] = {DifferenceKind::Removed,    DifferenceKind::Removed,
                                            DifferenceKind::Recoloured, DifferenceKind::Recoloured,
                                            DifferenceKind::Resized,    DifferenceKind::Moved,
                                            DifferenceKind::Mirrored,   DifferenceKind::Mirrored};
    return kKinds[rng.Int(0, 7)];
}

// Grows `r` to at least `minSize` on each edge around its centre, kept inside the picture.
PixelRect GrowTo(PixelRect r, int minSize) {
    for (int axis = 0; axis < 2; ++axis) {
        int& pos = axis == 0 ? r.x : r.y;
        int& len = axis == 0 ? r.w : r.h;
        int limit = axis == 0 ? Scene::kWidth : Scene::kHeight;
        if (len < minSize) {
            pos -= (minSize - len) / 2;
            len = minSize;
        }
        pos = std::clamp(pos, 0, std::max(0, limit - len));
        len = std::min(len, limit);
    }
    return r;
}

std::optional<Candidate> Measure(const Scene& scene, const Image& base, size_t index,
                                 DifferenceKind kind, Rng& rng,
                                 const PictureGenerator::Options& opt) {
    SceneObject after = scene.objects[index];
    if (!Apply(kind, after, rng)) return std::nullopt;
    PixelRect region = scene.objects[index].Bounds().Union(after.Bounds()).Intersect(kPicture);
    if (region.Empty()) return std::nullopt;
    Scene changedScene = scene;
    changedScene.objects[index] = after;
    Candidate c;
    c.region = region;
    c.changed = SceneRenderer::Render(changedScene, region);
    int x0 = region.w, y0 = region.h, x1 = -1, y1 = -1;
    long changedPixels = 0;
    for (int y = 0; y < region.h; ++y) {
        for (int x = 0; x < region.w; ++x) {
            const uint8_t* a = base.Pixel(region.x + x, region.y + y);
            const uint8_t* b = c.changed.Pixel(x, y);
            int d = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
            if (d <= kChangedLevel) continue;
            ++changedPixels;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    if (changedPixels < 900) return std::nullopt;
    PixelRect tight{region.x + x0, region.y + y0, x1 - x0 + 1, y1 - y0 + 1};
    PixelRect rect = GrowTo(tight.Expanded(3).Intersect(kPicture), opt.minPatch);
    if (rect.Area() > kMaxPatchArea) return std::nullopt;
    // Mean change over the whole rectangle, counting the unchanged margin as zero.
    double sum = 0;
    for (int y = 0; y < region.h; ++y) {
        for (int x = 0; x < region.w; ++x) {
            if (!rect.Contains(region.x + x, region.y + y)) continue;
            const uint8_t* a = base.Pixel(region.x + x, region.y + y);
            const uint8_t* b = c.changed.Pixel(x, y);
            sum += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        }
    }
    double mean = sum / (3.0 * rect.Area());
    if (mean < opt.minDelta) return std::nullopt;
    // A change seen only through hue is lost on a colour-blind player: refuse it, and the
    // caller tries another kind of change or another object.
    VisionCheck::Options vision;
    vision.changedLevel = kChangedLevel;
    vision.minLightness = opt.minLightness;
    VisionCheck::Result seen = VisionCheck::Check(base.Crop(region), c.changed, vision);
    if (opt.minLightness > 0 && !seen.passed) return std::nullopt;
    c.diff.kind = kind;
    c.diff.objectIndex = index;
    c.diff.after = after;
    c.diff.rect = rect;
    c.diff.meanDelta = mean;
    c.diff.lightness = seen.weakestLightness;
    return c;
}

// Picks `count` disjoint candidates, each time the one farthest from those already
// taken, so the differences spread over the whole picture.
std::vector<size_t> Select(const std::vector<Candidate>& cands, int count, int margin, Rng& rng) {
    std::vector<size_t> chosen;
    std::vector<double> jitter(cands.size());
    for (double& j : jitter) j = rng.Range(0, 60);
    while (static_cast<int>(chosen.size()) < count) {
        double best = -1;
        size_t bestIndex = cands.size();
        for (size_t i = 0; i < cands.size(); ++i) {
            const PixelRect padded = cands[i].diff.rect.Expanded(margin);
            bool free = true;
            double nearest = 2000;
            for (size_t j : chosen) {
                if (cands[j].diff.objectIndex == cands[i].diff.objectIndex ||
                    padded.Overlaps(cands[j].diff.rect)) {
                    free = false;
                    break;
                }
                nearest = std::min(
                    nearest,
                    std::hypot(cands[i].diff.rect.CenterX() - cands[j].diff.rect.CenterX(),
                               cands[i].diff.rect.CenterY() - cands[j].diff.rect.CenterY()));
            }
            if (!free) continue;
            // Variety: the same kind of change or of object again scores lower.
            int repeats = 0;
            for (size_t j : chosen) {
                repeats += cands[j].diff.kind == cands[i].diff.kind;
                repeats += cands[j].diff.after.kind == cands[i].diff.after.kind;
            }
            nearest -= 70.0 * repeats;
            // Smaller rectangles score a little higher: they leave room for the rest.
            double score = nearest + jitter[i] -
                           std::sqrt(static_cast<double>(cands[i].diff.rect.Area())) * 0.3;
            if (score > best) {
                best = score;
                bestIndex = i;
            }
        }
        if (bestIndex == cands.size()) break;
        chosen.push_back(bestIndex);
    }
    return chosen;
}

// `everyKind`: each object offers every kind of change that passes, not only the first, so
// a crowded scene has small alternatives to its large changes.
bool TryGenerate(SceneKind kind, uint64_t seed, const PictureGenerator::Options& opt,
                 bool everyKind, GeneratedPicture* out) {
    Scene scene = SceneComposer::Compose(kind, seed);
    Image base = SceneRenderer::Render(scene);
    Rng rng(Rng::Mix(seed, 0xD1FF));
    std::vector<Candidate> cands;
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        // A random kind of change first, then removal or recolouring, then the others, until
        // one is visible enough (a hidden object can only be added).
        DifferenceKind first = PickKind(scene.objects[i], rng);
        std::vector<DifferenceKind> kinds = {first};
        if (!scene.objects[i].hidden) {
            for (DifferenceKind k : {first == DifferenceKind::Removed ? DifferenceKind::Recoloured
                                                                     : DifferenceKind::Removed,
                                     DifferenceKind::Resized, DifferenceKind::Moved,
                                     DifferenceKind::Mirrored, DifferenceKind::Recoloured}) {
                if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
            }
        }
        for (DifferenceKind k : kinds) {
            if (auto c = Measure(scene, base, i, k, rng, opt)) {
                cands.push_back(std::move(*c));
                if (!everyKind) break;
            }
        }
    }
    std::vector<size_t> chosen = Select(cands, opt.differences, opt.margin, rng);
    if (static_cast<int>(chosen.size()) < opt.differences) return false;
    // Patches are numbered left to right, top to bottom within a column band.
    std::sort(chosen.begin(), chosen.end(), [&](size_t a, size_t b) {
        return cands[a].diff.rect.CenterX() < cands[b].diff.rect.CenterX();
    });
    out->scene = scene;
    out->differences.clear();
    out->patches.clear();
    for (size_t i : chosen) {
        const Candidate& c = cands[i];
        Image patch = base.Crop(c.diff.rect);
        patch.Paste(c.changed, c.region.x - c.diff.rect.x, c.region.y - c.diff.rect.y);
        out->differences.push_back(c.diff);
        out->patches.push_back(std::move(patch));
    }
    out->base = std::move(base);
    return true;
}

}  // namespace

const char* ToString(DifferenceKind kind) {
    switch (kind) {
        case DifferenceKind::Removed:
            return "removed";
        case DifferenceKind::Added:
            return "added";
        case DifferenceKind::Recoloured:
            return "recoloured";
        case DifferenceKind::Resized:
            return "resized";
        case DifferenceKind::Moved:
            return "moved";
        case DifferenceKind::Mirrored:
            return "mirrored";
    }
    return "?";
}

Image GeneratedPicture::Changed() const {
    Image out = base;
    for (size_t i = 0; i < patches.size(); ++i) {
        out.Paste(patches[i], differences[i].rect.x, differences[i].rect.y);
    }
    return out;
}

GeneratedPicture PictureGenerator::Generate(SceneKind kind, uint64_t seed, const Options& options) {
    GeneratedPicture picture;
    // A composition without enough room for the differences is redrawn from the next
    // seed of the same family; the result stays a pure function of the inputs.
    for (uint64_t attempt = 0; attempt < 64; ++attempt) {
        if (TryGenerate(kind, Rng::Mix(seed, attempt), options, false, &picture)) return picture;
    }
    // Fall back to a smaller minimum gap and every kind of change of each object, which every
    // scene kind can satisfy. Colour vision is never relaxed.
    Options relaxed = options;
    relaxed.margin = 2;
    relaxed.minDelta = options.minDelta * 0.6;
    for (uint64_t attempt = 64; attempt < 256; ++attempt) {
        if (TryGenerate(kind, Rng::Mix(seed, attempt), relaxed, true, &picture)) return picture;
    }
    return picture;
}

}  // namespace picgen
