#pragma once
// The simulation behind a ParticleSystem, free of nodes and drawing: emission by rate and
// bursts over a cycle, motion with gravity and drag, size and colour over each particle's
// life. Particles live in the emitter's local space (UI units, y up). Deterministic for a
// seed, so a test can replay it; updating allocates nothing once the pool is reserved.

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 0;
};

// Most live particles one emitter holds; a template asking for more is refused and a
// setting above it is clamped, so a file can never make an emitter reserve gigabytes.
inline constexpr int kMaxParticles = 10000;

// The authored look of an emitter.
struct ParticleSettings {
    float duration = 1.0f;  // length of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float rate = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    Vec2 lifetime{1.0f, 1.0f};   // min, max seconds
    Vec2 speed{100.0f, 100.0f};  // min, max units per second
    float direction = 90.0f;     // degrees, 0 = right, 90 = up
    float spread = 360.0f;       // full width of the cone in degrees
    float radius = 0.0f;         // particles start anywhere inside this circle
    Vec2 gravity{0.0f, 0.0f};    // units per second squared
    float drag = 0.0f;           // fraction of speed lost per second
    Vec2 startSize{20.0f, 20.0f};
    Vec2 sizeOverLife{1.0f, 1.0f};  // size multiplier at birth and at death
    Vec2 startRotation{0.0f, 0.0f};
    Vec2 angularVelocity{0.0f, 0.0f};  // degrees per second
    std::vector<Color> colorOverLife{Color::White(), Color::White().WithAlpha(0.0f)};
    std::uint32_t seed = 1;
};

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float rotation = 0.0f;
    float angularVelocity = 0.0f;

    float LifeFraction() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(ParticleSettings settings = {});

    const ParticleSettings& Settings() const { return m_Settings; }
    // Replaces the settings; live particles keep going.
    void SetSettings(ParticleSettings settings);

    // Starts a fresh emission cycle (bursts fire again); live particles are kept.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    void Update(float dt);

    bool IsPlaying() const { return m_Playing; }
    // Playing, or still showing particles.
    bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
    const std::vector<Particle>& Particles() const { return m_Particles; }
    float CycleTime() const { return m_CycleTime; }

    // Size and colour of a particle at its current age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

private:
    float Random01();
    float RandomBetween(Vec2 range);
    void EmitOne();
    void EmitDue(float from, float to);
    void Advance(float dt);

    ParticleSettings m_Settings;
    std::vector<Particle> m_Particles;
    std::uint32_t m_RandomState = 1;
    bool m_Playing = false;
    float m_CycleTime = 0.0f;
    float m_RateCarry = 0.0f;  // fraction of a particle owed by the rate
};

}  // namespace engine
