#pragma once
// What the screenshot form shows and saves: the finished picture and the file name it is
// saved under in the gallery.

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

struct ScreenshotData {
    std::shared_ptr<engine::Sprite> ShootSprite;
    std::string ShootName;
};

}  // namespace game
