#include "engine/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

ParticleSimulation::ParticleSimulation(ParticleSettings settings) {
    SetSettings(std::move(settings));
}

void ParticleSimulation::SetSettings(ParticleSettings settings) {
    m_Settings = std::move(settings);
    m_Settings.maxParticles = std::clamp(m_Settings.maxParticles, 0, kMaxParticles);
    m_Settings.duration = std::max(0.0001f, m_Settings.duration);
    m_RandomState = m_Settings.seed != 0 ? m_Settings.seed : 1;
    const auto max = static_cast<std::size_t>(m_Settings.maxParticles);
    m_Particles.reserve(max);
    if (m_Particles.size() > max) m_Particles.resize(max);
}

void ParticleSimulation::Play() {
    m_Playing = true;
    m_CycleTime = 0.0f;
    m_RateCarry = 0.0f;
    // Bursts at time 0 fire at once so a one-shot effect shows on the frame it starts.
    EmitDue(-1.0f, 0.0f);
}

void ParticleSimulation::Stop(bool clear) {
    m_Playing = false;
    if (clear) Clear();
}

void ParticleSimulation::Clear() {
    m_Particles.clear();
}

void ParticleSimulation::Emit(int count) {
    // A full emitter emits nothing more: a huge count costs no time.
    count = std::min(count, m_Settings.maxParticles - static_cast<int>(m_Particles.size()));
    for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSimulation::Random01() {
    // xorshift32: small, fast and reproducible across platforms.
    std::uint32_t x = m_RandomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_RandomState = x;
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

float ParticleSimulation::RandomBetween(Vec2 range) {
    return range.x + (range.y - range.x) * Random01();
}

void ParticleSimulation::EmitOne() {
    if (static_cast<int>(m_Particles.size()) >= m_Settings.maxParticles) return;
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
    Particle p;
    const float angle =
        (m_Settings.direction + (Random01() - 0.5f) * m_Settings.spread) * kDegToRad;
    const float speed = RandomBetween(m_Settings.speed);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    if (m_Settings.radius > 0.0f) {
        // sqrt keeps the start points evenly spread over the disc, not bunched at its centre.
        const float r = m_Settings.radius * std::sqrt(Random01());
        const float a = Random01() * 2.0f * std::numbers::pi_v<float>;
        p.position = {std::cos(a) * r, std::sin(a) * r};
    }
    p.lifetime = std::max(0.001f, RandomBetween(m_Settings.lifetime));
    p.startSize = RandomBetween(m_Settings.startSize);
    p.rotation = RandomBetween(m_Settings.startRotation);
    p.angularVelocity = RandomBetween(m_Settings.angularVelocity);
    m_Particles.push_back(p);
}

// Emits the bursts whose time falls in (from, to] of the current cycle.
void ParticleSimulation::EmitDue(float from, float to) {
    for (const auto& burst : m_Settings.bursts) {
        if (burst.time > from && burst.time <= to) Emit(burst.count);
    }
}

void ParticleSimulation::Advance(float dt) {
    const float damping =
        m_Settings.drag > 0.0f ? std::max(0.0f, 1.0f - m_Settings.drag * dt) : 1.0f;
    for (std::size_t i = 0; i < m_Particles.size();) {
        Particle& p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter for additive sparks; swap-remove keeps this O(1).
            p = m_Particles.back();
            m_Particles.pop_back();
            continue;
        }
        p.velocity += m_Settings.gravity * dt;
        p.velocity *= damping;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}

void ParticleSimulation::Update(float dt) {
    if (dt <= 0.0f) return;
    Advance(dt);
    if (!m_Playing) return;
    float remaining = dt;
    // A long step may cross the end of a cycle; emit each cycle's share in turn (a bounded
    // number of cycles, so a huge step after a stall cannot spin here).
    for (int cycles = 0; remaining > 0.0f && cycles < 64; ++cycles) {
        const float left = m_Settings.duration - m_CycleTime;
        // Frame steps summed in floats fall a hair short of the cycle end; a microsecond
        // of slack lets the last frame of a cycle close it.
        const bool reachesEnd = remaining >= left - 1e-5f;
        const float step = reachesEnd ? std::min(left, remaining) : remaining;
        const float from = m_CycleTime;
        m_CycleTime = reachesEnd ? m_Settings.duration : m_CycleTime + step;
        remaining = reachesEnd ? std::max(0.0f, remaining - left) : 0.0f;
        EmitDue(from, m_CycleTime);
        m_RateCarry += m_Settings.rate * step;
        // Whole particles due; kept as a float until bounded, so a huge rate cannot overflow.
        const float due = std::floor(m_RateCarry);
        m_RateCarry -= due;
        Emit(static_cast<int>(std::min(due, static_cast<float>(m_Settings.maxParticles))));
        if (!reachesEnd) break;
        if (!m_Settings.looping) {
            m_Playing = false;
            break;
        }
        m_CycleTime = 0.0f;
        EmitDue(-1.0f, 0.0f);
    }
}

float ParticleSimulation::SizeOf(const Particle& p) const {
    const float t = Clamp01(p.LifeFraction());
    const auto& s = m_Settings.sizeOverLife;
    return p.startSize * (s.x + (s.y - s.x) * t);
}

Color ParticleSimulation::ColorOf(const Particle& p) const {
    const auto& keys = m_Settings.colorOverLife;
    if (keys.empty()) return Color::White();
    if (keys.size() == 1) return keys.front();
    // The colours are spread evenly over the life.
    const float t = Clamp01(p.LifeFraction()) * static_cast<float>(keys.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(t), keys.size() - 2);
    return Color::Lerp(keys[i], keys[i + 1], t - static_cast<float>(i));
}

}  // namespace engine
