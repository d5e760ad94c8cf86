#pragma once
#include <cairo.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace uiart {

// One built UI atlas: the RGBA page and its sprites in list order, ready to be written as
// NAME.atlas + NAME.png.
class UiAtlas {
public:
    struct Sprite {
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;
        std::optional<std::array<int, 4>> border;  // left, bottom, right, top
    };

    UiAtlas(std::string name, cairo_surface_t* page, std::vector<Sprite> sprites);

    const std::string& Name() const { return m_Name; }
    const std::vector<Sprite>& Sprites() const { return m_Sprites; }
    const Sprite* Find(const std::string& name) const;
    cairo_surface_t* Page() const { return m_Page.get(); }
    int Width() const;
    int Height() const;

    // The JSON index naming the page file NAME.png.
    std::string IndexText() const;
    // The page encoded as PNG.
    std::string PngBytes() const;
    // Writes DIR/NAME.atlas and DIR/NAME.png (creating DIR); false with a message on error.
    bool Save(const std::filesystem::path& dir, std::string& error) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    std::string m_Name;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> m_Page;
    std::vector<Sprite> m_Sprites;
};

}  // namespace uiart
