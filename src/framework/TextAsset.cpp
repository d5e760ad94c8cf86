/*
 * Loads a text file as UTF-8, refusing malformed bytes with an error instead of repairing them.
 */
#include "framework/TextAsset.h"

namespace framework {

AssetDecodeResult TextAsset::Decode(const std::string& assetName,
                                    const std::filesystem::path& file) {
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(file, bytes, error)) return AssetDecodeResult::Failed(error);
    // Drops a leading byte order mark, which would otherwise count as part of the text.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    if (!IsValidUtf8(bytes)) {
        return AssetDecodeResult::Failed("'" + file.string() + "' is not valid UTF-8 text");
    }
    return AssetDecodeResult::Ready(
        std::make_shared<TextAsset>(assetName, file.string(), std::move(bytes)));
}

// Walks one sequence at a time: the lead byte gives the number of continuation bytes and the top
// bits of the code point. Empty text is valid, and so are zero bytes.
bool TextAsset::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the sequence's last index, so a sequence cut off by the end of the text
        // fails before it is read.
        if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static constexpr std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by extra: C0 80 decodes to 0, below the 0x80 a two-byte form needs, and
        // is refused.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace framework
