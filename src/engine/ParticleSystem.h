#pragma once
// A simple sprite emitter on a UI node: sparks, stars and confetti drawn in the node's
// space, simulated on the game clock (or the real one), played on enable when asked.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/ParticleSimulation.h"
#include "engine/RenderContext.h"

namespace engine {

class Sprite;

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings) : m_Simulation(std::move(settings)) {}

    ParticleSimulation& Simulation() { return m_Simulation; }
    const ParticleSettings& Settings() const { return m_Simulation.Settings(); }
    void SetSettings(ParticleSettings settings) { m_Simulation.SetSettings(std::move(settings)); }

    void Play() { m_Simulation.Play(); }
    void Stop(bool clear = false) { m_Simulation.Stop(clear); }
    void Clear() { m_Simulation.Clear(); }
    void Emit(int count) { m_Simulation.Emit(count); }
    bool IsPlaying() const { return m_Simulation.IsPlaying(); }
    bool IsAlive() const { return m_Simulation.IsAlive(); }

    // The particle's look; without one a soft round dot.
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_Sprite = std::move(sprite); }
    bool UnscaledTime() const { return m_Unscaled; }
    void SetUnscaledTime(bool on) { m_Unscaled = on; }
    // Additive blending makes overlapping sparks glow.
    bool Additive() const { return m_Additive; }
    void SetAdditive(bool on) { m_Additive = on; }

    void Draw(RenderContext& ctx) override;

    // The shared soft dot texture.
    static const Texture& DefaultDot();

protected:
    void OnEnable() override;
    void Update(const FrameTime& time) override;

private:
    ParticleSimulation m_Simulation;
    std::shared_ptr<Sprite> m_Sprite;
    bool m_Unscaled = false;
    bool m_Additive = false;
    std::vector<Vertex> m_Vertices;  // reused every frame
};

}  // namespace engine
