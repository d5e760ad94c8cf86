#pragma once
// The request handed to the download form: which picture group to fetch, what kind of
// picture it is, and what to run once it is on the device (or when it could not be fetched).

#include <functional>
#include <string>

#include "game/gameplay/DownloadType.h"

namespace game {

struct DownloadResData {
    DownloadType type = DownloadType::MainGameStage;
    std::string resName;
    std::function<void()> successCallback;
    std::function<void()> failCallback;
};

}  // namespace game
