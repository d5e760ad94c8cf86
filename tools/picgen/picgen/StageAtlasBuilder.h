#pragma once
#include <string>
#include <vector>

#include "picgen/Atlas.h"
#include "picgen/GeneratedPicture.h"

namespace picgen {

// Turns a picture and its patches into the stage atlas the play screen reads: the base
// sprite first, then one patch sprite per difference carrying its rectangle in the
// picture (lower-left origin, y up).
class StageAtlasBuilder {
public:
    static Atlas Build(const Image& base, const std::vector<Image>& patches,
                       const std::vector<PixelRect>& rects, const std::string& bgName,
                       const std::vector<std::string>& fgNames);
    static Atlas Build(const GeneratedPicture& picture, const std::string& bgName,
                       const std::vector<std::string>& fgNames);
    // A picture-frame rectangle (lower-left origin) for an image-pixel rectangle.
    static PixelRect ToPictureFrame(const PixelRect& r, int pictureHeight);
    static PixelRect FromPictureFrame(const PixelRect& r, int pictureHeight);
};

}  // namespace picgen
