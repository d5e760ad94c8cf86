#pragma once
// Reads back what the app draws: the whole frame, or one node tree rendered off-screen
// into an image of a chosen size (what the gallery saver stores), as pixels or PNG files.

#include <string>

#include "engine/PixelBuffer.h"

namespace engine {

class Node;

class Screenshot {
public:
    // Draws the current scene and returns the window's pixels; empty when no app runs.
    static PixelBuffer CaptureFrame();
    static bool SaveFrame(const std::string& pngPath);
    // Writes a captured frame as an opaque PNG (what the screen showed).
    static bool SaveOpaque(PixelBuffer frame, const std::string& pngPath);

    // Draws `node` and its subtree (as the frame would, group alpha and clipping included)
    // so that its world rectangle fills a width x height image with a transparent
    // background; empty when no app runs or the size is not positive.
    static PixelBuffer RenderNode(Node& node, int width, int height);
    static bool SaveNode(Node& node, int width, int height, const std::string& pngPath);
};

}  // namespace engine
