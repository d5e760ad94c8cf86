#pragma once
// Saving a finished picture to the player's photo gallery: the first five stages are free,
// every other picture after one rewarded video (remembered per picture in the player
// record); the picture is loaded from its atlas, the screenshot form shows it, and the
// shared screenshot canvas is rendered off-screen and stored by the gallery saver.

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

class DownloadManager {
public:
    static constexpr const char* stage = "Stage_";
    static constexpr const char* theme = "Theme_";
    static constexpr const char* GameName = "Pictavo";
    static constexpr int freeDownloadLevel = 5;
    // The gallery album the pictures go into.
    static constexpr const char* AlbumName = "KVA";

    // Created on first use; makes the watch-ad list of the player record when it has none.
    static DownloadManager& Instance();

    // The watch-ad keys of a stage ("Stage__6") and of a theme picture ("Theme_2_3").
    static std::string StageKey(int id);
    static std::string ThemeKey(int tid, int id);

    // Whether saving the picture needs no (further) rewarded video.
    bool HaveWatchAd(int id) const;
    bool HaveWatchAd(int tid, int id) const;
    bool HaveWatchAd(const std::string& levelName) const;
    // Remembers a watched video for the picture and saves the player record.
    void SetHaveWatchAd(const std::string& levelName);

    // Saves a stage or theme picture, asking for the rewarded video first when one is due;
    // `success` runs once the video was watched.
    void TryDownloadPicture(int id, std::function<void()> success);
    void TryDownloadPicture(int tid, int id, std::function<void()> success);
    void DownloadStagePicture(int id);
    void DownloadThemePicture(int tid, int id);
    // Loads `atlasPath` and opens the screenshot form with its sprite `spriteName`.
    void GetTargetAtlas(const std::string& spriteName, const std::string& atlasPath,
                        std::function<void()> successCallback, std::function<void()> failCallback);

    // Renders the shared screenshot canvas at the end of this frame and saves it as `name`.
    void CaptureScreenShot(const std::string& name);
    // Renders the canvas now and hands the picture to the gallery saver (on a worker thread
    // on the desktop). False when there is nothing to render.
    bool CaptureNow(const std::string& name);
    // Waits for the pictures still being written (tests, shutdown).
    void WaitForSaves();
    // The last picture file saved, as a count of saves done (tests).
    int SavedCount() const { return m_Saved; }

private:
    DownloadManager() = default;
    void InitWatchAdData();
    void CollectSaves();

    std::vector<std::future<bool>> m_Saves;
    int m_Saved = 0;
};

}  // namespace game
