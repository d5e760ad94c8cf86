#pragma once
// The progress form for a picture that is not on the device yet: it asks the resource
// update queue for the picture's group, shows the bytes of the files started so far, runs
// the caller's continuation once the group is in and closes; a failure brings up the
// network error form over it, whose "Try again" asks again. Closing it leaves the update
// running (the player service still records the group), only the form stops listening.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/gameplay/DownloadResData.h"
#include "game/platform/CallBackStatus.h"
#include "game/ui/UGuiForm.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class DownloadResForm : public UGuiForm {
public:
    static constexpr const char* LogicName = "DownloadResForm";
    // Seconds between success and closing.
    static constexpr float CloseDelay = 0.3f;
    static constexpr float TipsCycle = 8.0f;
    static constexpr const char* DefaultIcon = "Home/ui_Home_icon_3";
    // UI units of the bar's two rounded ends.
    static constexpr float MinFillWidth = 44.0f;
    static void Register();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Progress and outcome of the queued group (and of the stage's own atlas).
    void OnFinishDownload(CallBackStatus status, std::int64_t current, std::int64_t total,
                          const std::string& name);
    void OnCloseClick();
    // Asks the queue for the picture again ("Try again" of the network error form).
    void Retry();

    // "512 B", "1.50 KB", "1.00 MB", "2.00 GB".
    static std::string SizeText(std::int64_t bytes);

    const DownloadResData& Data() const { return downloadResData; }
    bool Closing() const { return m_Closing; }
    // The bar's value, 0 ... 1.
    float Progress() const { return m_Progress; }

    // The bar's fill; its right edge follows the progress.
    engine::Image* LoadSlider = nullptr;
    engine::Text* ProgressTxt = nullptr;
    engine::Text* Tips = nullptr;
    engine::Image* StageIcon = nullptr;
    DownloadResData downloadResData;
    std::int64_t mCurLength = 0;
    std::int64_t mTotalLength = 0;
    float loadTime = 0.0f;
    float tipsCD = 0.0f;

private:
    void RequestPicture();
    void ShowProgress(double fraction);
    void ShowIcon();
    void ReportStatistics();
    void OpenNetError();

    // Bytes done and length of each file of the group started so far.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> m_Files;
    bool m_Open = false;
    bool m_Closing = false;
    float m_Progress = 0.0f;
    std::shared_ptr<engine::Sprite> m_DefaultIcon;
    bool m_IconReplaced = false;
};

}  // namespace game
