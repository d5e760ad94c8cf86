#pragma once
// A web request answered by its own pair of callbacks instead of the command channel; each
// callback runs at most once.

#include <functional>
#include <string>

namespace game {

class CustomWebRequest {
public:
    using Handler = std::function<void(const std::string&)>;

    Handler OnSucceed;
    Handler OnFail;

    // Calls OnSucceed with the answer text once, then forgets it.
    void Succeed(const std::string& args);
    // Calls OnFail with the error text once, then forgets it.
    void Fail(const std::string& args);
};

}  // namespace game
