#pragma once
// Lowers the rendering resolution on devices whose screen is larger than a design size
// chosen by the device's memory, keeping the screen's aspect ratio. Idle until
// SetDesignContentScale() is first called; from then on it applies again whenever the
// application returns from the background.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace game {

enum class RAMRunLevel { Default = 0, RAM5M = 1, RAM1G = 2, RAM2G = 3, RAM3G = 4 };
const char* ToString(RAMRunLevel level);

class DynamicSetResolution : public engine::Component {
public:
    // The design size per level, indexed by the level's value (five entries).
    std::vector<engine::Vec2> DesignList;
    int DesignWidth = 0;
    int DesignHeight = 0;
    // The resolution to set; 0 until computed.
    int ScaleWidth = 0;
    int ScaleHeight = 0;

    // Where the device's facts come from and where the resolution goes; the defaults ask
    // the engine (system memory, the screen) and resize the drawing surface.
    std::function<int()> SystemMemorySize;
    std::function<engine::Vec2()> CurrentResolution;
    std::function<void(int width, int height, bool fullScreen)> SetResolution;

    RAMRunLevel RAMLevel() const { return m_RAMLevel; }
    void SetRAMLevel(RAMRunLevel level) { m_RAMLevel = level; }
    bool Applied() const { return mDoDesignContentScale; }

    void CheckRAMRunLevel();
    void SetDesignContentScale();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    RAMRunLevel m_RAMLevel = RAMRunLevel::Default;
    bool mDoDesignContentScale = false;
    engine::ListenerId m_PauseListener = 0;
};

}  // namespace game
