#include "game/player/PlayerDataText.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::ordered_json;
using F = PlayerData::ListField;

// One JSON object or array being written: separators come from here.
class Out {
public:
    explicit Out(std::string& text) : m_Text(text) {}

    void Name(std::string_view name) {
        Separate();
        m_Text += '"';
        m_Text += name;
        m_Text += "\":";
    }
    void Separate() {
        if (!m_First) m_Text += ',';
        m_First = false;
    }
    void Int(std::int64_t value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_Text.append(digits, end);
    }
    void Bool(bool value) { m_Text += value ? "true" : "false"; }
    void Null() { m_Text += "null"; }
    void Float(float value) { m_Text += FloatToJson(value).dump(); }
    void String(const std::string& value) {
        // Plain ASCII goes as it is; anything to escape or check goes through the library.
        for (const char c : value) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
                m_Text += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
                return;
            }
        }
        m_Text += '"';
        m_Text += value;
        m_Text += '"';
    }
    std::string& Text() { return m_Text; }

private:
    std::string& m_Text;
    bool m_First = true;
};

// `[ … ]` with each element written by `each`.
template <typename List, typename Each>
void Array(std::string& text, const List& list, Each each) {
    text += '[';
    Out items(text);
    for (const auto& item : list) {
        items.Separate();
        each(item);
    }
    text += ']';
}

// A list the record remembers as missing is written as null while it is still empty.
template <typename T, typename Each>
void ListOrNull(Out& out, const PlayerData& d, F field, const std::vector<T>& list, Each each) {
    if (list.empty() && d.IsMissing(field)) {
        out.Null();
        return;
    }
    Array(out.Text(), list, each);
}

void Stage(std::string& text, const StageUserData& s) {
    text += '{';
    Out o(text);
    o.Name("StageId");
    o.Int(s.StageId);
    o.Name("StarNum");
    o.Int(s.StarNum);
    o.Name("IsPassNewStage");
    o.Bool(s.IsPassNewStage);
    o.Name("PlayCount");
    o.Int(s.PlayCount);
    o.Name("IsNewStage");
    o.Bool(s.IsNewStage);
    o.Name("IsLike");
    o.Bool(s.IsLike);
    text += '}';
}

void Theme(std::string& text, const ThemeAtlasUserData& t) {
    text += '{';
    Out o(text);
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
    Array(text, t.LvCrownNum, [&](int crown) { Out(text).Int(crown); });
    text += '}';
}

}  // namespace

std::string PlayerDataText::Write(const PlayerData& d) {
    std::string text;
    Append(d, text);
    return text;
}

void PlayerDataText::Append(const PlayerData& d, std::string& text) {
    text.reserve(text.size() + 512 + d.StageList.size() * 96 + d.ThemeUserList.size() * 112 +
                 (d.DailyList.size() + d.DownloadList.size() + d.CheckUpdateList.size()) * 24);
    text += '{';
    Out o(text);
    const auto string = [&](const std::string& s) { Out(text).String(s); };
    o.Name("FinishGuide");
    ListOrNull(o, d, F::FinishGuide, d.FinishGuide, [&](bool b) { Out(text).Bool(b); });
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
    if (d.StarNumList)
        Array(text, *d.StarNumList, [&](int crown) { Out(text).Int(crown); });
    else
        o.Null();
    o.Name("StageList");
    ListOrNull(o, d, F::StageList, d.StageList, [&](const StageUserData& s) { Stage(text, s); });
    o.Name("ThemeUserList");
    ListOrNull(o, d, F::ThemeUserList, d.ThemeUserList,
               [&](const ThemeAtlasUserData& t) { Theme(text, t); });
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
        Array(text, *d.WatchAdData, string);
    else
        o.Null();
    text += '}';
}

}  // namespace game
