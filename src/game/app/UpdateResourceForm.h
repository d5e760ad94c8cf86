#pragma once
// The update screen of the launch: while the resource group "Base" downloads it covers
// the loading screen with the download's progress ("Downloading...1.00 MB/2.00 MB") and a
// loading tip that changes every 8 s. Built straight from its built-in template, like the
// launch prompts, because the form manager has no forms loaded yet.

#include <string>

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UpdateResourceForm : public engine::Component {
public:
    static constexpr const char* AssetName = "UpdateResourceForm";
    static constexpr float TipsInterval = 8.0f;

    // Builds the screen under the form root; null, with an error logged, when the template
    // is missing or lacks a part.
    static UpdateResourceForm* Create();
    static std::string TemplateAsset();

    // Shows the bar and the text on the first call; the bar is clamped to 0..1.
    void SetProgress(float progress, const std::string& description);
    void RefreshTips();

    engine::Text* m_DescriptionText = nullptr;
    engine::Image* m_ProgressSlider = nullptr;
    engine::Text* Tips = nullptr;
    float tipsCD = 0.0f;

    float Progress() const;
    std::string Description() const;

protected:
    void Update(const engine::FrameTime& time) override;

private:
    bool BindParts();
};

}  // namespace game
