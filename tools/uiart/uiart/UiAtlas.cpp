/*
 * Holds a finished atlas page with its sprite rectangles and writes them as a PNG and a JSON
 * index. Save creates the folder, then writes the image and, only once that has succeeded, the
 * index naming it. Both are built as strings in memory first and go to disk through WriteFile.
 */
#include "uiart/UiAtlas.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace uiart {

namespace {

// Cairo hands over the PNG in successive chunks; closure is the string PngBytes passed in.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check below also catches late write errors,
    // besides a failed open or write.
    out.close();
    if (!out) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

// Takes over the caller's reference to page, which SurfaceDeleter releases; the caller must not
// destroy it.
UiAtlas::UiAtlas(std::string name, cairo_surface_t* page, std::vector<Sprite> sprites)
    : m_Name(std::move(name)), m_Page(page), m_Sprites(std::move(sprites)) {}

// Returns the first match in list order; the pointer leads into m_Sprites, so it must not outlive
// them.
const UiAtlas::Sprite* UiAtlas::Find(const std::string& name) const {
    for (const auto& s : m_Sprites) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

int UiAtlas::Width() const {
    return cairo_image_surface_get_width(m_Page.get());
}
int UiAtlas::Height() const {
    return cairo_image_surface_get_height(m_Page.get());
}

std::string UiAtlas::IndexText() const {
    std::ostringstream out;
    out << "{\n  \"format\": \"pictavo-atlas\",\n  \"version\": 1,\n";
    // Passing names through json adds the quotes and escapes characters that would break the
    // index.
    out << "  \"page\": " << nlohmann::json(m_Name + ".png").dump() << ",\n";
    out << "  \"width\": " << Width() << ",\n  \"height\": " << Height() << ",\n";
    out << "  \"sprites\": [\n";
    for (size_t i = 0; i < m_Sprites.size(); ++i) {
        const Sprite& s = m_Sprites[i];
        out << "    { \"name\": " << nlohmann::json(s.name).dump() << ", \"rect\": [" << s.x << ", "
            << s.y << ", " << s.w << ", " << s.h << "]";
        if (s.border) {
            const auto& b = *s.border;
            out << ", \"border\": [" << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3] << "]";
        }
        // JSON allows no comma after the last entry.
        out << " }" << (i + 1 < m_Sprites.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return out.str();
}

std::string UiAtlas::PngBytes() const {
    std::string bytes;
    cairo_surface_write_to_png_stream(m_Page.get(), AppendBytes, &bytes);
    return bytes;
}

bool UiAtlas::Save(const std::filesystem::path& dir, std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    return WriteFile(dir / (m_Name + ".png"), PngBytes(), error) &&
           WriteFile(dir / (m_Name + ".atlas"), IndexText(), error);
}

}  // namespace uiart
