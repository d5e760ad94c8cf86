#pragma once
// The common part of a stage cell in a home list: the button, the small picture with its
// placeholder, the lock icon and lock tip, the not-cleared veil and the name. The cell
// finds its parts by child path the first time it is used, so one template serves every
// list that shows stages.

#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class StageBase : public engine::Component {
public:
    // Child paths of the cell's parts.
    static constexpr const char* PathStageImg = "Frame/StageImg";
    static constexpr const char* PathImgMask = "Frame/ImgMask";
    static constexpr const char* PathMask = "Frame/Mask";
    static constexpr const char* PathStateIcon = "Frame/StateIcon";
    static constexpr const char* PathLockBg = "Frame/LockBg";
    static constexpr const char* PathLockTips = "Frame/LockBg/LockTips";
    static constexpr const char* PathName = "NameBar/Name";

    // What a tap on the cell does.
    virtual void OnStageClick() = 0;

    // Finds the parts (once); false when the template lacks one (logged).
    bool BindParts();

    int StageId() const { return mStageId; }
    engine::Button* Btn() const { return btn; }
    engine::Image* StageImgImage() const { return StageImg; }
    engine::Node* StateIconNode() const { return StateIcon; }
    engine::Node* MaskNode() const { return Mask; }
    engine::Node* ImgMaskNode() const { return ImgMask; }
    engine::Node* LockBgNode() const { return LockBg; }
    engine::Text* NameText() const { return name; }
    engine::Text* LockTipsText() const { return LockTips; }
    const std::string& AssetGroup() const { return assetGroup; }

protected:
    void Awake() override { BindParts(); }
    // Extra parts of a derived cell, bound with the common ones.
    virtual bool BindExtra(engine::Node& root) {
        (void)root;
        return true;
    }

    engine::Button* btn = nullptr;
    engine::Image* StageImg = nullptr;
    engine::Node* StateIcon = nullptr;
    engine::Node* Mask = nullptr;
    engine::Node* ImgMask = nullptr;
    engine::Text* name = nullptr;
    engine::Text* LockTips = nullptr;
    engine::Node* LockBg = nullptr;
    engine::RectTransform* MyRect = nullptr;
    int mStageId = 0;
    std::string assetGroup;
    std::string assetPath;

private:
    bool m_Bound = false;
    bool m_BindOk = false;
};

}  // namespace game
