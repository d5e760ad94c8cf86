#pragma once
// A localized text: the text key of the text widget on the same node. Its form applies it
// when the form opens and when the language changes; LanguageNowReload applies it on a
// language refresh as well.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace game {

class UILocalization : public engine::Component {
public:
    UILocalization() = default;
    explicit UILocalization(std::string key) : m_Key(std::move(key)) {}

    const std::string& Key() const { return m_Key; }
    // Sets the key and applies the text.
    void SetKey(const std::string& key);
    // Applies the text of the key ("Key is null or empty!" without one).
    void SetText();
    // Remembers the values of a text with placeholders; the next SetText fills them in.
    void SetText(const std::vector<std::string>& values);
    engine::Text* Text();

    void Awake() override;

private:
    std::string m_Key;
    std::vector<std::string> m_Values;
    engine::Text* m_Text = nullptr;
};

// Re-applies the node's UILocalization whenever the language is refreshed, while the node
// is active.
class LanguageNowReload : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool m_Listening = false;
};

}  // namespace game
