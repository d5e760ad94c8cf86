#pragma once
// The framework's base settings of a run: whether resources are read straight from the
// source tree (development resource mode, which skips the version check), the language
// forced in that mode, the game speed and the frame-rate cap.

#include <string>

#include "framework/FrameworkComponent.h"

namespace game {

class BaseComponent final : public framework::FrameworkComponent {
public:
    const char* Name() const override { return "Base"; }

    bool EditorResourceMode = false;
    // Empty: no development language; else a language name.
    std::string EditorLanguage;
    int FrameRate = 60;

    float GameSpeed() const { return m_GameSpeed; }
    // Sets the engine's time scale; negative speeds count as 0.
    void SetGameSpeed(float speed);
    void ResetNormalGameSpeed() { SetGameSpeed(1.0f); }

private:
    float m_GameSpeed = 1.0f;
};

}  // namespace game
