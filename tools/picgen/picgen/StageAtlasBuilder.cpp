/*
 * Pairs the base image and its patches with sprite names and passes the list to Atlas::Build.
 * Rectangles arrive in image pixels with y down and are flipped against the base height. The
 * GeneratedPicture form only gathers the rectangles and calls the other.
 */
#include "picgen/StageAtlasBuilder.h"

namespace picgen {

PixelRect StageAtlasBuilder::ToPictureFrame(const PixelRect& r, int pictureHeight) {
    return {r.x, pictureHeight - r.Bottom(), r.w, r.h};
}

// The flip undoes itself: with height 100 and h 20, y 10 becomes 70, and 70 becomes 10 again.
PixelRect StageAtlasBuilder::FromPictureFrame(const PixelRect& r, int pictureHeight) {
    return {r.x, pictureHeight - r.y - r.h, r.w, r.h};
}

Atlas StageAtlasBuilder::Build(const Image& base, const std::vector<Image>& patches,
                               const std::vector<PixelRect>& rects, const std::string& bgName,
                               const std::vector<std::string>& fgNames) {
    std::vector<Atlas::Entry> entries;
    entries.push_back({bgName, base, std::nullopt});
    // Stops at the shorter of patches and names; rects must have an entry for each index reached.
    for (size_t i = 0; i < patches.size() && i < fgNames.size(); ++i) {
        entries.push_back({fgNames[i], patches[i], ToPictureFrame(rects[i], base.Height())});
    }
    return Atlas::Build(entries);
}

Atlas StageAtlasBuilder::Build(const GeneratedPicture& picture, const std::string& bgName,
                               const std::vector<std::string>& fgNames) {
    std::vector<PixelRect> rects;
    for (const Difference& d : picture.differences) rects.push_back(d.rect);
    return Build(picture.base, picture.patches, rects, bgName, fgNames);
}

}  // namespace picgen
