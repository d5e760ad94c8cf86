/*
 * Writes the player record as compact JSON straight into a string, without building a tree of the
 * whole record. Record walks the members in stored order; Out supplies names, commas and single
 * values, Array and ListOrNull write lists, and Stage and Theme write their entries. They all
 * append to one shared string, so each value must be written directly after its name. The Quoted
 * flag runs through all of them and picks plain text or text already escaped for a surrounding
 * JSON string; both forms must decode to the same record.
 */
#include "game/player/PlayerDataText.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::ordered_json;
using F = PlayerData::ListField;

// The text is written either as it is or already as the inside of a JSON string (each `"`
// of it as `\"`, each `\` as `\\`), which is how the settings file holds it: the second
// form saves escaping a large record in a second pass.
template <bool Quoted>
constexpr std::string_view kQuote = Quoted ? std::string_view("\\\"") : std::string_view("\"");

// The result includes its surrounding quotes. Invalid UTF-8 is replaced by U+FFFD where dump would
// otherwise throw, so one bad byte cannot stop the record from being written.
std::string Dumped(const std::string& value) {
    return Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One JSON object or array being written: separators come from here.
template <bool Quoted>
class Out {
public:
    explicit Out(std::string& text) : m_Text(text) {}

    // The name is not escaped, so it must be plain ASCII without quotes or backslashes, as the
    // literals used below are.
    void Name(std::string_view name) {
        Separate();
        m_Text += kQuote<Quoted>;
        m_Text += name;
        m_Text += kQuote<Quoted>;
        m_Text += ':';
    }
    // The comma goes before every item but the first, so none trails. The flag covers one object
    // or array, which is why each needs its own Out.
    void Separate() {
        if (!m_First) m_Text += ',';
        m_First = false;
    }
    void Int(std::int64_t value) {
        // The longest value, -9223372036854775808, takes 20 characters. There is no terminator, so
        // the end pointer marks the length.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_Text.append(digits, end);
    }
    void Bool(bool value) { m_Text += value ? "true" : "false"; }
    void Null() { m_Text += "null"; }
    // A dumped number holds nothing that needs escaping, so both forms share this line.
    void Float(float value) { m_Text += FloatToJson(value).dump(); }
    void String(const std::string& value) {
        // Plain ASCII goes as it is; anything to escape or check goes through the library.
        for (const char c : value) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
                const std::string text = Dumped(value);
                if constexpr (Quoted) {
                    // The second pass escapes the quotes and backslashes of the first, and its own
                    // outer quotes are cut off: a"b becomes "a\"b" and then \"a\\\"b\" in the
                    // output.
                    const std::string inside = Dumped(text);  // valid UTF-8, no control bytes
                    m_Text.append(inside, 1, inside.size() - 2);
                } else {
                    m_Text += text;
                }
                return;
            }
        }
        m_Text += kQuote<Quoted>;
        m_Text += value;
        m_Text += kQuote<Quoted>;
    }
    std::string& Text() { return m_Text; }

private:
    std::string& m_Text;
    bool m_First = true;
};

// `[ … ]` with each element written by `each`.
template <bool Quoted, typename List, typename Each>
void Array(std::string& text, const List& list, Each each) {
    text += '[';
    // Only tracks the commas; `each` appends the element itself to the same string.
    Out<Quoted> items(text);
    for (const auto& item : list) {
        items.Separate();
        each(item);
    }
    text += ']';
}

// A list the record remembers as missing is written as null while it is still empty.
template <bool Quoted, typename T, typename Each>
void ListOrNull(Out<Quoted>& out, const PlayerData& d, F field, const std::vector<T>& list,
                Each each) {
    // Both conditions count: a list that has gained elements is written in full even if its
    // missing bit is still set.
    if (list.empty() && d.IsMissing(field)) {
        out.Null();
        return;
    }
    Array<Quoted>(out.Text(), list, each);
}

// A stage entry, the bulk of a long record: made in a buffer on the stack and appended at
// once.
template <bool Quoted>
void Stage(std::string& text, const StageUserData& s) {
    // The copies below do not check bounds, so the longest entry must fit. Quoted, that is 53
    // characters of names, 24 of quotes, 13 of punctuation, 33 for three ints and 15 for three
    // flags: 138. Count any added member in.
    char buffer[256];
    char* p = buffer;
    const auto put = [&p](std::string_view piece) {
        std::memcpy(p, piece.data(), piece.size());
        p += piece.size();
    };
    const auto name = [&](std::string_view member) {
        put(kQuote<Quoted>);
        put(member);
        put(kQuote<Quoted>);
        *p++ = ':';
    };
    const auto number = [&](int value) {
        // The longest int, -2147483648, takes 11 characters.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    };
    const auto flag = [&](bool value) { put(value ? "true" : "false"); };
    *p++ = '{';
    name("StageId");
    number(s.StageId);
    *p++ = ',';
    name("StarNum");
    number(s.StarNum);
    *p++ = ',';
    name("IsPassNewStage");
    flag(s.IsPassNewStage);
    *p++ = ',';
    name("PlayCount");
    number(s.PlayCount);
    *p++ = ',';
    name("IsNewStage");
    flag(s.IsNewStage);
    *p++ = ',';
    name("IsLike");
    flag(s.IsLike);
    *p++ = '}';
    text.append(buffer, p);
}

template <bool Quoted>
void Theme(std::string& text, const ThemeAtlasUserData& t) {
    text += '{';
    Out<Quoted> o(text);
    o.Name("ThemeId");
    o.Int(t.ThemeId);
    o.Name("IsLike");
    o.Bool(t.IsLike);
    o.Name("Progess");
    o.Float(t.Progess);
    o.Name("PlayedLvNum");
    o.Int(t.PlayedLvNum);
    o.Name("LockStatus");
    o.Int(t.LockStatus);
    o.Name("LvCrownNum");
    // Each crown gets a throwaway Out, which is fine because Int never adds a comma; Array does
    // that.
    Array<Quoted>(text, t.LvCrownNum, [&](int crown) { Out<Quoted>(text).Int(crown); });
    text += '}';
}

template <bool Quoted>
void Record(const PlayerData& d, std::string& text) {
    // An estimate that spares regrowth; a longer record still fits, as the string grows. The
    // quoted form adds 12 per stage, two backslashes for each of its six names.
    text.reserve(text.size() + 512 + d.StageList.size() * (Quoted ? 108 : 96) +
                 d.ThemeUserList.size() * 128 +
                 (d.DailyList.size() + d.DownloadList.size() + d.CheckUpdateList.size()) * 28);
    text += '{';
    Out<Quoted> o(text);
    const auto string = [&](const std::string& s) { Out<Quoted>(text).String(s); };
    // Names must match those in from_json. PlayerDataStore::Load also compares a stored text byte
    // for byte with a fresh Write before adopting it, so after a change of order or format older
    // texts still read but are not adopted.
    o.Name("FinishGuide");
    ListOrNull(o, d, F::FinishGuide, d.FinishGuide, [&](bool b) { Out<Quoted>(text).Bool(b); });
    o.Name("CreateTime");
    o.Int(d.CreateTime);
    o.Name("LastTime");
    o.Int(d.LastTime);
    o.Name("DeadCount");
    o.Int(d.DeadCount);
    o.Name("GameCount");
    o.Int(d.GameCount);
    o.Name("CoinCount");
    o.Int(d.CoinCount);
    o.Name("VersionCode");
    o.Int(d.VersionCode);
    o.Name("StageId");
    o.Int(d.StageId);
    o.Name("StarNumList");
    // An optional carries its own absence, so no missing bit is involved: unset gives null, set
    // but empty gives [].
    if (d.StarNumList)
        Array<Quoted>(text, *d.StarNumList, [&](int crown) { Out<Quoted>(text).Int(crown); });
    else
        o.Null();
    o.Name("StageList");
    ListOrNull(o, d, F::StageList, d.StageList,
               [&](const StageUserData& s) { Stage<Quoted>(text, s); });
    o.Name("ThemeUserList");
    ListOrNull(o, d, F::ThemeUserList, d.ThemeUserList,
               [&](const ThemeAtlasUserData& t) { Theme<Quoted>(text, t); });
    o.Name("ThemeAdsTims");
    o.Int(d.ThemeAdsTims);
    o.Name("ThemeUnlockTims");
    o.Int(d.ThemeUnlockTims);
    o.Name("DailyList");
    ListOrNull(o, d, F::DailyList, d.DailyList, string);
    o.Name("DownloadList");
    ListOrNull(o, d, F::DownloadList, d.DownloadList, string);
    o.Name("CheckUpdateList");
    ListOrNull(o, d, F::CheckUpdateList, d.CheckUpdateList, string);
    o.Name("IsRate");
    o.Bool(d.IsRate);
    o.Name("TipsCount");
    o.Int(d.TipsCount);
    o.Name("IsFixTipsCount");
    o.Bool(d.IsFixTipsCount);
    o.Name("IsAdBlocking");
    o.Bool(d.IsAdBlocking);
    o.Name("WatchAdData");
    if (d.WatchAdData)
        Array<Quoted>(text, *d.WatchAdData, string);
    else
        o.Null();
    text += '}';
}

}  // namespace

std::string PlayerDataText::Write(const PlayerData& d) {
    std::string text;
    Append(d, text);
    return text;
}

// Adds to what `text` already holds and does not clear it.
void PlayerDataText::Append(const PlayerData& d, std::string& text) {
    Record<false>(d, text);
}

// The outer quotes stay unescaped because they belong to the surrounding document, while those
// inside are escaped: the output starts "{\"FinishGuide\": and ends with a bare quote.
void PlayerDataText::AppendJsonString(const PlayerData& d, std::string& out) {
    out += '"';
    Record<true>(d, out);
    out += '"';
}

}  // namespace game
