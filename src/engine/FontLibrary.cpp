/*
 * Resolves a font name to a cached Font built from a primary face and its fallbacks. Get answers
 * from the font map or calls Make, which turns the name into candidate file names, searches the
 * folders for them and loads the first one that opens. Faces are cached separately by path and
 * index, so fonts that use the same file share one face. A name that cannot be resolved gets a
 * copy of the default font, or null when that is missing as well.
 */
#include "engine/FontLibrary.h"

#include <filesystem>
#include <system_error>

#include "engine/Font.h"
#include "engine/FontFace.h"
#include "engine/Log.h"

namespace engine {
namespace {

const std::vector<std::string>& DefaultSystemFolders() {
    static const std::vector<std::string> folders = {
        "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy",
        "/usr/share/fonts/opentype/noto",   "/usr/share/fonts/truetype/droid",
        "/usr/share/fonts/truetype",        "/system/fonts",
    };
    return folders;
}

const std::vector<std::string> kRegularFiles = {"DejaVuSans.ttf"};
const std::vector<std::string> kBoldFiles = {"DejaVuSans-Bold.ttf"};
// Faces that cover Japanese kana and Chinese ideographs, best first.
const std::vector<std::string> kCjkFiles = {"wqy-microhei.ttc", "NotoSansCJK-Regular.ttc",
                                            "DroidSansFallbackFull.ttf"};

// A font name from a template names a file in a font folder, never a path.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

// The exact name comes first, so both "Title.ttf" and "Title" work: the latter tries Title,
// Title.ttf, Title.otf and Title.ttc in that order.
std::vector<std::string> FileNamesFor(const std::string& name) {
    if (name == "Default") return kRegularFiles;
    if (name == "Bold") return kBoldFiles;
    return {name, name + ".ttf", name + ".otf", name + ".ttc"};
}

}  // namespace

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : m_SystemFolders(DefaultSystemFolders()) {}

FontLibrary::~FontLibrary() {
    // Fonts hold their faces; drop the fonts first so faces close in one place.
    m_Fonts.clear();
    m_Faces.clear();
}

void FontLibrary::AddFontFolder(const std::string& folder) {
    // The newest folder goes to the front: after adding A and then B, B is searched before A.
    m_GameFolders.insert(m_GameFolders.begin(), folder);
}

void FontLibrary::SetSystemFolders(std::vector<std::string> folders) {
    m_SystemFolders = std::move(folders);
}

std::optional<std::string> FontLibrary::FindFile(std::string_view fileName) const {
    std::error_code ec;
    for (const auto* list : {&m_GameFolders, &m_SystemFolders}) {
        for (const auto& folder : *list) {
            const auto path = std::filesystem::path(folder) / std::string(fileName);
            // The error_code overload makes a folder that cannot be examined count as no match
            // instead of throwing.
            if (std::filesystem::is_regular_file(path, ec)) return path.string();
        }
    }
    return std::nullopt;
}

std::shared_ptr<FontFace> FontLibrary::LoadFace(const std::string& path, int faceIndex) {
    // The index is part of the key because one collection file can hold several faces.
    const std::string key = path + "#" + std::to_string(faceIndex);
    if (auto it = m_Faces.find(key); it != m_Faces.end()) return it->second;
    std::string error;
    std::shared_ptr<FontFace> face = FontFace::Load(path, faceIndex, error);
    if (!face) {
        Log::Error("Font: " + error);
        return nullptr;
    }
    m_Faces.emplace(key, face);
    return face;
}

std::shared_ptr<FontFace> FontLibrary::FindFace(const std::vector<std::string>& fileNames) {
    for (const auto& fileName : fileNames) {
        if (auto path = FindFile(fileName)) {
            // A file that is found but does not load is passed over for the next name.
            if (auto face = LoadFace(*path, 0)) return face;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<FontFace>> FontLibrary::FallbackFaces(const FontFace* primary) {
    std::vector<std::shared_ptr<FontFace>> faces;
    // A shipped display font may lack Cyrillic; the regular sans face fills it in.
    if (auto regular = FindFace(kRegularFiles); regular && regular.get() != primary) {
        faces.push_back(regular);
    }
    if (auto cjk = FindFace(kCjkFiles); cjk && cjk.get() != primary) faces.push_back(cjk);
    return faces;
}

Font* FontLibrary::Make(const std::string& name) {
    std::shared_ptr<FontFace> primary = IsPlainName(name) ? FindFace(FileNamesFor(name)) : nullptr;
    // "Default" is excluded here because this branch calls Get("Default"), which would otherwise
    // recurse without end.
    if (!primary && name != "Default") {
        Log::Warning("Font: no font file for '" + name + "', using the default font");
        Font* fallback = Get("Default");
        if (fallback == nullptr) return m_Fonts.emplace(name, nullptr).first->second.get();
        // The copy shares the default font's faces and is stored under the requested name, so the
        // warning appears once per name. Its Name() is still that of the font it was copied from.
        return m_Fonts.emplace(name, std::make_unique<Font>(*fallback)).first->second.get();
    }
    if (!primary) {
        // Without the regular face any face we can find still beats drawing nothing.
        primary = FindFace(kCjkFiles);
        if (!primary) {
            // Remembered as missing so that every text does not search again.
            Log::Error("Font: no usable font file found in the font folders");
            return m_Fonts.emplace(name, nullptr).first->second.get();
        }
    }
    std::vector<std::shared_ptr<FontFace>> faces{primary};
    for (auto& face : FallbackFaces(primary.get())) faces.push_back(std::move(face));
    return m_Fonts.emplace(name, std::make_unique<Font>(name, std::move(faces)))
        .first->second.get();
}

Font* FontLibrary::Get(std::string_view name) {
    const std::string key = name.empty() ? std::string("Default") : std::string(name);
    // A stored answer wins even when it is null or a fallback copy, so a folder added later only
    // affects names not requested before.
    if (auto it = m_Fonts.find(key); it != m_Fonts.end()) return it->second.get();
    return Make(key);
}

}  // namespace engine
