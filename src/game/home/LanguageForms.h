#pragma once
// Registers the language page's form logic with the form manager.

namespace game {

class LanguageForms {
public:
    // Safe to call more than once.
    static void Register();
};

}  // namespace game
