/*
 * Looks up nodes and widgets below a form's root and attaches callbacks to them, collecting
 * failures instead of stopping at the first. Each listener helper finds the node through GetNode,
 * then the component, adds the component if autoAdd allows it, and attaches the callback last. A
 * failed step goes through Fail, which records and logs it, and the helper returns null, so one
 * bad path yields one error.
 */
#include "engine/FormBinding.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Slider.h"
#include "engine/TemplateInstance.h"
#include "engine/Toggle.h"

namespace engine {

FormBinding::FormBinding(Node& root) : m_Root(&root) {
    const auto* instance = root.GetComponentInParent<TemplateInstance>();
    m_Source = instance ? instance->Source() : "<unknown template>";
}

std::string FormBinding::TypeName(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto colon = name.rfind("::");
    // In "engine::Text" the last "::" is at 6, so substr(8) leaves "Text".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

const std::string& FormBinding::Error() const {
    // The result is a reference, so the no-error case needs a string that outlives the call.
    static const std::string none;
    return m_Errors.empty() ? none : m_Errors.front();
}

void FormBinding::Fail(std::string_view path, const std::string& what) {
    m_Errors.push_back(m_Source + ": binding '" + std::string(path) + "': " + what);
    Log::Error(m_Errors.back());
}

Node* FormBinding::GetNode(std::string_view path) {
    Node* node = m_Root->Find(path);
    if (!node) Fail(path, "no node at that path");
    return node;
}

Button* FormBinding::OnClick(std::string_view path, std::function<void()> callback, bool autoAdd) {
    Node* node = GetNode(path);
    if (!node) return nullptr;
    Button* button = node->GetComponent<Button>();
    if (!button && autoAdd) {
        button = node->AddComponent<Button>();
        button->SetTransition(Transition::None);
    }
    if (!button) {
        Fail(path, "no Button component");
        return nullptr;
    }
    // An empty callback is allowed: the button is still looked up or added, and returned.
    if (callback) button->onClick.Add(std::move(callback));
    return button;
}

Slider* FormBinding::OnValueChanged(std::string_view path, std::function<void(float)> callback,
                                    bool autoAdd) {
    Node* node = GetNode(path);
    if (!node) return nullptr;
    Slider* slider = node->GetComponent<Slider>();
    // Unlike the button in OnClick, an added slider gets no further setup here.
    if (!slider && autoAdd) slider = node->AddComponent<Slider>();
    if (!slider) {
        Fail(path, "no Slider component");
        return nullptr;
    }
    if (callback) slider->onValueChanged.Add(std::move(callback));
    return slider;
}

Toggle* FormBinding::OnToggled(std::string_view path, std::function<void(bool)> callback,
                               bool autoAdd) {
    Node* node = GetNode(path);
    if (!node) return nullptr;
    Toggle* toggle = node->GetComponent<Toggle>();
    if (!toggle && autoAdd) toggle = node->AddComponent<Toggle>();
    if (!toggle) {
        Fail(path, "no Toggle component");
        return nullptr;
    }
    if (callback) toggle->onValueChanged.Add(std::move(callback));
    return toggle;
}

}  // namespace engine
