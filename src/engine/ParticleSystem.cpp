/*
 * Runs a particle simulation and draws its particles as textured squares. Update advances the
 * simulation by one frame on either the scaled or the unscaled clock, and Draw then asks it for
 * the size and colour of each particle and writes six vertices per particle into a reused buffer.
 * The whole buffer goes out in a single triangle call, with the sprite's texture or a generated
 * dot.
 */
#include "engine/ParticleSystem.h"

#include <cmath>
#include <numbers>

#include "engine/Sprite.h"

namespace engine {

const Texture& ParticleSystem::DefaultDot() {
    static const Texture dot = [] {
        constexpr int kSize = 32;
        PixelBuffer pixels(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Samples at the pixel centre, mapped to -1..1: x = 0 gives -0.96875 and x = 31
                // gives 0.96875, so the dot is symmetric.
                const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // A bright core fading to nothing at the rim.
                const float a = Clamp01(1.0f - d);
                // Smoothstep on the alpha flattens the falloff at both ends: 0.5 stays 0.5, while
                // 0.25 drops to about 0.16.
                pixels.Set(x, y, Color(1, 1, 1, a * a * (3.0f - 2.0f * a)));
            }
        }
        return Texture::FromPixels(std::move(pixels));
    }();
    return dot;
}

void ParticleSystem::OnEnable() {
    if (m_Simulation.Settings().playOnAwake && !m_Simulation.IsPlaying()) m_Simulation.Play();
}

void ParticleSystem::Update(const FrameTime& time) {
    m_Simulation.Update(m_Unscaled ? time.unscaledDeltaTime : time.deltaTime);
}

void ParticleSystem::Draw(RenderContext& ctx) {
    const auto& particles = m_Simulation.Particles();
    if (particles.empty()) return;
    const Texture& texture = m_Sprite ? m_Sprite->GetTexture() : DefaultDot();
    Rect uv{0, 0, 1, 1};
    // A sprite may cover only part of its texture, so its pixel rectangle is divided by the page
    // size. Otherwise the full 0..1 range stands.
    if (m_Sprite && texture) {
        const Rect r = m_Sprite->TextureRect();
        const Vec2 page = texture.Size();
        uv = {r.x / page.x, r.y / page.y, r.w / page.x, r.h / page.y};
    }
    m_Vertices.clear();
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
    for (const auto& p : particles) {
        const float half = m_Simulation.SizeOf(p) * 0.5f;
        const Color c = m_Simulation.ColorOf(p);
        // Both terms already include the half size, so each corner below is a plain sum. Size 10
        // at rotation 0 gives cs = 5, sn = 0 and a lower-left corner at (-5, -5).
        const float cs = std::cos(p.rotation * kDegToRad) * half;
        const float sn = std::sin(p.rotation * kDegToRad) * half;
        // Corners of the rotated square, counter-clockwise from the lower-left.
        const Vec2 ll = p.position + Vec2{-cs + sn, -sn - cs};
        const Vec2 lr = p.position + Vec2{cs + sn, sn - cs};
        const Vec2 ur = p.position + Vec2{cs - sn, sn + cs};
        const Vec2 ul = p.position + Vec2{-cs - sn, -sn + cs};
        // Positions grow upwards but v grows downwards, so the lower corners take uv.y + uv.h.
        const Vertex vll{ll, c, {uv.x, uv.y + uv.h}};
        const Vertex vlr{lr, c, {uv.x + uv.w, uv.y + uv.h}};
        const Vertex vur{ur, c, {uv.x + uv.w, uv.y}};
        const Vertex vul{ul, c, {uv.x, uv.y}};
        for (const Vertex& v : {vll, vlr, vur, vll, vur, vul}) m_Vertices.push_back(v);
    }
    // The blend mode is shared context state, so it is put back for whatever draws next.
    const BlendMode previous = ctx.Blend();
    ctx.SetBlend(m_Additive ? BlendMode::Additive : BlendMode::Alpha);
    ctx.DrawTriangles(texture, m_Vertices);
    ctx.SetBlend(previous);
}

}  // namespace engine
