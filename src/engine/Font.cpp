/*
 * Picks the face that draws each character and remembers the choice, so the glyph search runs once
 * per codepoint.
 */
#include "engine/Font.h"

#include "engine/FontFace.h"

namespace engine {

Font::Font(std::string name, std::vector<std::shared_ptr<FontFace>> faces)
    : m_Name(std::move(name)), m_Faces(std::move(faces)) {}

int Font::FaceFor(char32_t codepoint) {
    auto it = m_FaceOf.find(codepoint);
    if (it != m_FaceOf.end()) return it->second;
    int chosen = 0;
    for (int i = 0; i < FaceCount(); ++i) {
        if (m_Faces[static_cast<std::size_t>(i)]->HasGlyph(codepoint)) {
            chosen = i;
            break;
        }
    }
    // A codepoint no face has is stored too, as 0.
    m_FaceOf.emplace(codepoint, chosen);
    return chosen;
}

}  // namespace engine
