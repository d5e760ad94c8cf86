/*
 * Picks a design size from the memory level, fits it to the screen's aspect and hands the result
 * to the platform. The computed size is kept in ScaleWidth and ScaleHeight, so later calls,
 * including those the pause listener makes on resume, reuse it and only nudge the width. The
 * listener does nothing until the first call sets the flag.
 */
#include "game/ui/DynamicSetResolution.h"

#include <cstdint>

#include "engine/App.h"
#include "engine/Log.h"

namespace game {

const char* ToString(RAMRunLevel level) {
    switch (level) {
        case RAMRunLevel::Default: return "Default";
        case RAMRunLevel::RAM5M: return "RAM5M";
        case RAMRunLevel::RAM1G: return "RAM1G";
        case RAMRunLevel::RAM2G: return "RAM2G";
        case RAMRunLevel::RAM3G: return "RAM3G";
    }
    return "Default";
}

void DynamicSetResolution::Awake() {
    if (engine::App* app = engine::App::Current()) {
        m_PauseListener = app->OnApplicationPause.Add([this](bool paused) {
            if (!paused && mDoDesignContentScale) SetDesignContentScale();
        });
    }
}

void DynamicSetResolution::OnDestroy() {
    // The listener captures this, so it must be removed before the component goes away.
    if (engine::App* app = engine::App::Current(); app && m_PauseListener != 0) {
        app->OnApplicationPause.Remove(m_PauseListener);
    }
    m_PauseListener = 0;
}

void DynamicSetResolution::CheckRAMRunLevel() {
    const int m = SystemMemorySize ? SystemMemorySize() : engine::App::SystemRamMB();
    // Each bound is inclusive: 3072 gives RAM2G and 3073 gives RAM3G. Above 4096 no branch runs,
    // so the level stays as it was, Default or one set from outside.
    if (m <= 1024) {
        m_RAMLevel = RAMRunLevel::RAM5M;
    } else if (m <= 2048) {
        m_RAMLevel = RAMRunLevel::RAM1G;
    } else if (m <= 3072) {
        m_RAMLevel = RAMRunLevel::RAM2G;
    } else if (m <= 4096) {
        m_RAMLevel = RAMRunLevel::RAM3G;
    }
    const auto index = static_cast<std::size_t>(m_RAMLevel);
    if (index < DesignList.size()) {
        DesignWidth = static_cast<int>(DesignList[index].x);
        DesignHeight = static_cast<int>(DesignList[index].y);
    } else {
        // No design size for this level: nothing is lowered.
        engine::Log::Warning(std::string("DynamicSetResolution: no design size for ") +
                             ToString(m_RAMLevel));
        DesignWidth = 0;
        DesignHeight = 0;
    }
    engine::Log::Info(">>> RAM Level " + std::to_string(m) + " / " + ToString(m_RAMLevel));
    engine::Log::Info(">>> DesignWidth " + std::to_string(DesignWidth) + " DesignHeight " +
                      std::to_string(DesignHeight));
}

void DynamicSetResolution::SetDesignContentScale() {
    mDoDesignContentScale = true;
    CheckRAMRunLevel();
    engine::Vec2 screen;
    if (CurrentResolution) {
        screen = CurrentResolution();
    } else if (const engine::App* app = engine::App::Current()) {
        screen = app->ScreenSize();
    }
    const auto W = static_cast<std::int64_t>(screen.x);
    const auto H = static_cast<std::int64_t>(screen.y);
    // A stored width skips the calculation, since the screen size read on a later call may already
    // be the lowered one.
    if (ScaleWidth == 0) {
        if (ScaleHeight != 0) return;
        if (W <= 0 || H <= 0 || DesignWidth <= 0 || DesignHeight <= 0) return;
        // Whole-number arithmetic keeps the aspect test and the floors exact.
        std::int64_t dw = DesignWidth;
        std::int64_t dh = DesignHeight;
        // Cross-multiplying compares the aspects without division. One side of the design grows
        // and neither shrinks: 1080x1920 becomes 1080x2400 on a 1440x3200 screen and 1440x1920 on
        // a 1536x2048 one.
        if (dw * H < W * dh) {
            dw = W * dh / H;  // the design is narrower than the screen's aspect
        } else if (dw * H > W * dh) {
            dh = dw * H / W;
        }
        // Only lowers: a design at least as wide as the screen leaves both values at 0, and the
        // call ends just below.
        if (dw < W) {
            ScaleWidth = static_cast<int>(dw);
            ScaleHeight = static_cast<int>(dh);
        }
    }
    if (ScaleWidth <= 0 || ScaleHeight <= 0) return;
    // Another width each time, one apart, so the platform applies the size again.
    ScaleWidth += ScaleWidth % 2 != 0 ? -1 : 1;
    engine::Log::Info("强制降低分辨率 目标分辨率为：" + std::to_string(ScaleWidth) + " " +
                      std::to_string(ScaleHeight) + "  当前分辨率：" + std::to_string(W) + " " +
                      std::to_string(H));
    if (SetResolution) {
        SetResolution(ScaleWidth, ScaleHeight, true);
    } else if (engine::App* app = engine::App::Current()) {
        app->SetWindowSize(ScaleWidth, ScaleHeight);
    }
}

}  // namespace game
