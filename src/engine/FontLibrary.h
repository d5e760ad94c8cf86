#pragma once
// Finds font files and hands out named fonts with their fallback chains. The game may add
// font folders of its resource tree; they are searched before the system font folders.
// Fonts, once made, live as long as the library, so texts may keep plain pointers to them.
// Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class FontFace;

class FontLibrary {
public:
    // The process-wide library that texts use.
    static FontLibrary& Shared();

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Adds a folder searched before those already known. Fonts already handed out keep
    // their faces; later requests see the new folder.
    void AddFontFolder(const std::string& folder);
    // Replaces the system folders (tests use this to simulate a machine without fonts).
    void SetSystemFolders(std::vector<std::string> folders);

    // The font named `name`: "Default" (or empty) is the regular sans face, "Bold" its bold
    // cut; any other name is looked up as a file (NAME, NAME.ttf, NAME.otf, NAME.ttc) in the
    // folders. An unknown name falls back to the default font with a warning. Null only when
    // no usable font file exists at all.
    Font* Get(std::string_view name);
    Font* Default() { return Get("Default"); }

    // Path of the first file called `fileName` in the folders, game folders first.
    std::optional<std::string> FindFile(std::string_view fileName) const;

private:
    std::shared_ptr<FontFace> LoadFace(const std::string& path, int faceIndex);
    std::shared_ptr<FontFace> FindFace(const std::vector<std::string>& fileNames);
    std::vector<std::shared_ptr<FontFace>> FallbackFaces(const FontFace* primary);
    Font* Make(const std::string& name);

    std::vector<std::string> m_GameFolders;
    std::vector<std::string> m_SystemFolders;
    std::map<std::string, std::shared_ptr<FontFace>> m_Faces;  // by path
    std::map<std::string, std::unique_ptr<Font>, std::less<>> m_Fonts;
};

}  // namespace engine
