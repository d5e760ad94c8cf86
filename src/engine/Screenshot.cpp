/*
 * Renders through the app's backend and copies the pixels back, either from the whole output or
 * from a temporary texture. The off-screen path borrows the renderer: it saves the target and the
 * canvas mapping, draws, reads while its texture is still bound, and then puts both back. Frames
 * are saved opaque, while node images keep their transparency as straight alpha.
 */
#include "engine/Screenshot.h"

#include <SDL.h>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RenderBackend.h"
#include "engine/RenderContext.h"
#include "engine/SceneRenderer.h"

namespace engine {
namespace {

PixelBuffer ReadTarget(SDL_Renderer* r, int width, int height) {
    PixelBuffer out(width, height);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) != 0) {
        Log::Error(std::string("Screenshot: cannot read pixels: ") + SDL_GetError());
        return {};
    }
    return out;
}

// Blending onto a transparent target leaves colours multiplied by their coverage; a saved
// image wants straight alpha.
void Unpremultiply(PixelBuffer& p) {
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        const unsigned a = p.rgba[i + 3];
        // Alpha 0 would divide by zero and has no colour to recover; alpha 255 needs no change.
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) {
            // Half the alpha is added to round: 64 at alpha 128 gives 16384 / 128 = 128. The cap
            // covers a colour larger than its alpha.
            const unsigned v = (p.rgba[i + k] * 255u + a / 2) / a;
            p.rgba[i + k] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace

PixelBuffer Screenshot::CaptureFrame() {
    App* app = App::Current();
    if (!app || !app->Ok()) return {};
    app->RenderScene();
    SDL_Renderer* r = app->Backend().Renderer();
    const SDL_Point size = app->Backend().OutputSize();
    return ReadTarget(r, size.x, size.y);
}

bool Screenshot::SaveFrame(const std::string& pngPath) { return SaveOpaque(CaptureFrame(), pngPath); }

// The frame is taken by value because its alpha bytes are overwritten below.
bool Screenshot::SaveOpaque(PixelBuffer p, const std::string& pngPath) {
    if (p.Empty()) return false;
    // What the screen shows is opaque; the target's alpha is only what blending left
    // behind, and would make viewers show translucent layers washed out.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p.SavePng(pngPath);
}

PixelBuffer Screenshot::RenderNode(Node& node, int width, int height) {
    App* app = App::Current();
    if (!app || !app->Ok() || width <= 0 || height <= 0) return {};
    RenderBackend& backend = app->Backend();
    SDL_Renderer* r = backend.Renderer();
    SDL_Texture* target =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        Log::Error(std::string("Screenshot: cannot create an off-screen target: ") +
                   SDL_GetError());
        return {};
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    const Matrix2D previousMapping = backend.CanvasToPixels();
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);

    // The node's world rectangle fills the image.
    const Rect wr = node.Transform().WorldRect();
    // An empty rectangle falls back to a scale of 1 instead of dividing by zero.
    const float sx = wr.w > 0 ? width / wr.w : 1.0f;
    const float sy = wr.h > 0 ? height / wr.h : 1.0f;
    // World y grows upwards and image rows downwards, hence the negative scale. For a 200 x 100
    // rectangle at (100, 50) in a 400 x 200 image, y = 50 maps to row 200 and y = 150 to row 0.
    backend.SetCanvasToPixels(Matrix2D{sx, 0, 0, -sy, -wr.x * sx, height + wr.y * sy});

    RenderContext& ctx = app->Context();
    SceneRenderer renderer;
    renderer.DrawSubtree(node, ctx);
    // Canvases below the node that sort on their own draw after it, in their order.
    std::vector<SceneRenderer::Layer> layers;
    SceneRenderer::CollectLayers(node, layers);
    for (const auto& layer : layers) {
        // The node may itself be in the list, and drawing it again would blend it twice.
        if (layer.node != &node) renderer.DrawSubtree(*layer.node, ctx);
    }
    ctx.Flush();

    PixelBuffer out = ReadTarget(r, width, height);
    Unpremultiply(out);
    // The old target is bound again before the texture is destroyed.
    SDL_SetRenderTarget(r, previous);
    SDL_RenderSetClipRect(r, nullptr);
    backend.SetCanvasToPixels(previousMapping);
    SDL_DestroyTexture(target);
    return out;
}

bool Screenshot::SaveNode(Node& node, int width, int height, const std::string& pngPath) {
    const PixelBuffer p = RenderNode(node, width, height);
    return !p.Empty() && p.SavePng(pngPath);
}

}  // namespace engine
