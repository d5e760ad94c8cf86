// Particle emission on a stepped clock: rate and bursts give exact counts, lives end on
// time, gravity bends paths, and a stopped emitter drains.

#include <gtest/gtest.h>

#include "engine/ParticleSimulation.h"

namespace {

using engine::ParticleSettings;
using engine::ParticleSimulation;

void StepFor(ParticleSimulation& sim, float seconds, float dt = 1.0f / 60.0f) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) sim.Update(dt);
}

TEST(WidgetParticles, RateAndBurstsEmitExactCounts) {
    ParticleSettings s;
    s.rate = 30.0f;
    // Lives of 10 seconds outlast the 2 seconds simulated, so no particle dies and the live count
    // equals the number emitted.
    s.lifetime = {10.0f, 10.0f};
    s.duration = 1.0f;
    s.looping = false;
    s.bursts = {{0.0f, 5}, {0.5f, 7}};
    ParticleSimulation sim(s);
    sim.Play();
    EXPECT_EQ(sim.Particles().size(), 5u);  // the time-0 burst shows at once
    StepFor(sim, 1.0f);
    EXPECT_EQ(sim.Particles().size(), 5u + 7u + 30u);
    EXPECT_FALSE(sim.IsPlaying());  // one cycle, not looping
    StepFor(sim, 1.0f);
    EXPECT_EQ(sim.Particles().size(), 42u);
}

TEST(WidgetParticles, LoopingRefiresBurstsAndLargeStepsCatchUp) {
    ParticleSettings s;
    s.rate = 0.0f;
    s.duration = 0.5f;
    s.lifetime = {100.0f, 100.0f};
    s.bursts = {{0.0f, 1}, {0.25f, 2}};
    s.maxParticles = 1000;
    ParticleSimulation sim(s);
    sim.Play();
    sim.Update(2.0f);  // four whole cycles in one step
    // Cycles start at 0, 0.5, 1.0 and 1.5, each emitting 1 + 2. The step ends exactly at 2.0,
    // where a fifth cycle begins and its time-0 burst adds the extra 1.
    EXPECT_EQ(sim.Particles().size(), 1u + 4u * 3u);
}

TEST(WidgetParticles, LivesEndAndStopDrains) {
    ParticleSettings s;
    s.rate = 60.0f;
    s.lifetime = {0.5f, 0.5f};
    // At 60 per second and half a second of life, about 30 would be alive at once, so the cap of
    // 10 is what limits the count.
    s.maxParticles = 10;
    ParticleSimulation sim(s);
    sim.Play();
    StepFor(sim, 1.0f);
    EXPECT_EQ(sim.Particles().size(), 10u);  // capped
    // Stop ends emission but leaves live particles running. The 0.6 seconds that follow outlast
    // their 0.5 second lives.
    sim.Stop();
    EXPECT_TRUE(sim.IsAlive());
    StepFor(sim, 0.6f);
    EXPECT_TRUE(sim.Particles().empty());
    EXPECT_FALSE(sim.IsAlive());
}

TEST(WidgetParticles, GravityAndOverLifeCurves) {
    ParticleSettings s;
    s.rate = 0.0f;
    s.speed = {100.0f, 100.0f};
    s.direction = 0.0f;
    s.spread = 0.0f;
    s.gravity = {0.0f, -200.0f};
    s.lifetime = {2.0f, 2.0f};
    s.startSize = {10.0f, 10.0f};
    s.sizeOverLife = {1.0f, 3.0f};
    s.colorOverLife = {engine::Color(1, 0, 0, 1), engine::Color(0, 0, 1, 0)};
    ParticleSimulation sim(s);
    sim.Emit(1);
    // One second is half of the 2 second life, so the size factor is 2 (10 * 2 = 20) and red and
    // alpha are at 0.5. The short step keeps the error on the curved path within the tolerance.
    StepFor(sim, 1.0f, 1.0f / 240.0f);
    ASSERT_EQ(sim.Particles().size(), 1u);
    const auto& p = sim.Particles()[0];
    EXPECT_NEAR(p.position.x, 100.0f, 0.5f);
    EXPECT_NEAR(p.position.y, -100.0f, 1.5f);  // y = -g t^2 / 2
    EXPECT_NEAR(sim.SizeOf(p), 20.0f, 0.1f);
    const auto c = sim.ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 0.01f);
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
}

TEST(WidgetParticles, SameSeedSameSparks) {
    ParticleSettings s;
    // A wide speed range makes the particles differ from one another, so matching positions depend
    // on both simulations drawing the same random sequence.
    s.speed = {50.0f, 400.0f};
    s.seed = 7;
    ParticleSimulation a(s), b(s);
    a.Emit(20);
    b.Emit(20);
    a.Update(0.1f);
    b.Update(0.1f);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    }
}

}  // namespace
