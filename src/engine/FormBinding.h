#pragma once
// Binds a form's fields to the nodes of its instantiated template by child path:
// `Get<Text>("Top/Score")`. A missing node or component is an error naming the template
// file, the path and what is missing; it is logged and kept, so a form can check Ok()
// once after binding everything. The listener helpers find a widget by path and attach a
// callback (adding the widget when asked, as a bare button with no visual transition).

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Button;
class Slider;
class Toggle;

class FormBinding {
public:
    explicit FormBinding(Node& root);

    Node* GetNode(std::string_view path);

    template <typename T>
    T* Get(std::string_view path) {
        Node* node = GetNode(path);
        if (!node) return nullptr;
        T* component = node->GetComponent<T>();
        if (!component) Fail(path, "no " + TypeName(typeid(T).name()) + " component");
        return component;
    }

    // The same as Get, in the words form code reads best: `m_Score = bind.Bind<Text>(...)`.
    template <typename T>
    T* Bind(std::string_view path) {
        return Get<T>(path);
    }

    Button* OnClick(std::string_view path, std::function<void()> callback, bool autoAdd = false);
    Slider* OnValueChanged(std::string_view path, std::function<void(float)> callback,
                           bool autoAdd = false);
    Toggle* OnToggled(std::string_view path, std::function<void(bool)> callback,
                      bool autoAdd = false);

    bool Ok() const { return m_Errors.empty(); }
    // The first error, or empty.
    const std::string& Error() const;
    const std::vector<std::string>& Errors() const { return m_Errors; }
    // The template file the root was built from ("<unknown template>" when not from one).
    const std::string& Source() const { return m_Source; }

    // "engine::Text" -> "Text", from a mangled type name.
    static std::string TypeName(const char* mangled);

private:
    void Fail(std::string_view path, const std::string& what);

    Node* m_Root;
    std::string m_Source;
    std::vector<std::string> m_Errors;
};

}  // namespace engine
