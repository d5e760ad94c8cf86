#pragma once
// What the message form shows: a title, a message and the label of its one button (texts
// already localized), and what the button does besides closing the form.

#include <functional>
#include <string>

namespace game {

struct MessageData {
    std::string title;
    std::string message;
    std::string confirmStr;
    // Runs once when the button is pressed; may be empty.
    std::function<void()> confirmCallback;
};

}  // namespace game
