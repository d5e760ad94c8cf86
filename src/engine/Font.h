#pragma once
// A font as texts name it: a primary face followed by fallback faces. Each character is
// drawn with the first face that has a glyph for it, so Latin, Cyrillic, Japanese and
// Chinese mix in one string. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFace;

class Font {
public:
    Font(std::string name, std::vector<std::shared_ptr<FontFace>> faces);

    const std::string& Name() const { return m_Name; }
    int FaceCount() const { return static_cast<int>(m_Faces.size()); }
    FontFace& Face(int index) const { return *m_Faces[static_cast<std::size_t>(index)]; }
    FontFace& Primary() const { return *m_Faces.front(); }

    // Index of the first face that has `codepoint`; 0 when none has it, so the primary
    // face draws its missing-glyph box.
    int FaceFor(char32_t codepoint);

private:
    std::string m_Name;
    std::vector<std::shared_ptr<FontFace>> m_Faces;  // never empty
    std::unordered_map<char32_t, int> m_FaceOf;
};

}  // namespace engine
