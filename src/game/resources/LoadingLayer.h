#pragma once
// The start-up loading screen's logic: a bar that creeps forward while the launch chain
// loads, its percentage, a tip that changes every 8 s and the version line. It is on screen
// from the first frame, starts moving when the preload announces LoadResource and runs to
// the end when the first screen announces LoadResourceFinish; then it hides for good and
// asks for today's daily picture set when it is missing. CloseLoading hides it at once.
// It never hides a failure from the player: a form that reports one (the load error, the
// network error, a message) puts the loading screen behind the forms, and a screen that cannot be opened
// while loading shows the built-in load failure prompt.

#include <any>
#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {
class Canvas;
class Image;
class Node;
class Text;
}  // namespace engine

namespace framework {
class GameEventArgs;
}

namespace game {

class LoadingLayer : public engine::Component {
public:
    // The layer's drawing order: above every form and the waiting overlay.
    static constexpr int SortingOrder = 31000;
    // Its order while a failure form needs the player: behind every form group.
    static constexpr int BackdropSortingOrder = -1000;
    // Seconds between two tips.
    static constexpr float TipsInterval = 8.0f;

    // Separators of the device's number format.
    struct NumberFormat {
        std::string decimal = ".";
        std::string group = ",";
        // The format of a locale name such as "ru_RU" or "en".
        static NumberFormat ForLocale(const std::string& locale);
    };
    // `value` with `decimals` digits after the decimal sign and groups of three before it
    // (the "N2" / "N0" forms).
    static std::string FormatNumber(double value, int decimals, const NumberFormat& format);

    // Replaces where the version line takes the resource version from (tests); without one
    // it is the version the game runs on, as the version check holds it.
    static void SetResourceVersionSource(std::function<std::string()> source);

    engine::Text* TipText = nullptr;
    engine::Text* Tips = nullptr;
    engine::Text* VersionText = nullptr;
    engine::Node* LoadNode = nullptr;
    engine::Image* LoadSlider = nullptr;
    engine::Canvas* Canvas = nullptr;
    // LoadResourceFinish events received; a negative start waits for that many more.
    int mLoadCount = 0;
    float loadTime = 0.0f;
    float tipsCD = 0.0f;
    bool mCanShowTipsText = false;

    NumberFormat Format;

    float Fill() const;
    bool Finished() const { return m_Finished; }
    // The version line: empty without an application version name, else
    // "gv:{version} rv:{resource version}".
    void UpdateVersion();
    void RefreshTips();

protected:
    void Start() override;
    void LateUpdate(const engine::FrameTime& time) override;
    void OnDisable() override;

private:
    enum class Routine { None, Opening, Closing };

    void OnEventHandle(const framework::GameEventArgs& e);
    void OnFormOpened(const framework::GameEventArgs& e);
    void OnFormFailed(const framework::GameEventArgs& e);
    void StepBehindForms();
    void OnLoadResource();
    void OnLoadResourceFinish(const std::any& userData);
    void Close();
    void UpdateTipText(float deltaTime);
    void StepOpening(float deltaTime);
    void StepClosing(float deltaTime);
    void SetFill(float fill);
    void ReportEndLoading();
    void FetchDailyPictures();
    void Unsubscribe();

    Routine m_Routine = Routine::None;
    std::function<void()> m_OnFinish;
    bool m_Subscribed = false;
    bool m_Finished = false;
    static inline std::function<std::string()> s_ResVersion;
};

}  // namespace game
