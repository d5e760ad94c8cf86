/*
 * Empties the handler slot before running the handler, so a callback that triggers the same slot
 * again, or refills it, neither runs twice nor loses its replacement.
 */
#include "game/resources/CustomWebRequest.h"

namespace game {

namespace {

void CallOnce(CustomWebRequest::Handler& handler, const std::string& args) {
    if (!handler) return;
    CustomWebRequest::Handler call = std::move(handler);
    handler = nullptr;
    call(args);
}

}  // namespace

void CustomWebRequest::Succeed(const std::string& args) {
    CallOnce(OnSucceed, args);
}

void CustomWebRequest::Fail(const std::string& args) {
    CallOnce(OnFail, args);
}

}  // namespace game
