/*
 * Gathers fixed strings in two nested groups that hold no state and need no object: Standard for
 * naming and path pieces, ActionName for the texts that select a native action. Static constexpr
 * data members are implicitly inline, so many files can include the header without a separate
 * definition. Each value is a plain C string pointer, so compare contents, for instance through
 * std::string_view, and not addresses.
 */
#pragma once
// The framework layer's shared constants: class-lookup names, asset roots and the names
// of the native actions sent through the native bridge.

namespace game {

struct QKConstant {
    struct Standard {
        static constexpr const char* NameSpace = "QK.Main";
        static constexpr const char* FilePrefix = "QK";
        static constexpr const char* HFFilePrefix = "HF";
        // Path pieces carry no slash at either end, so code that joins them supplies the
        // separator.
        static constexpr const char* PATH_UI = "UI";
        // The asset root of every picture and UI atlas.
        static constexpr const char* PATH_Modules = "Modules";
        static constexpr const char* UGuiForm = "QHFUGuiForm";
    };

    // Names of the native actions (first argument of the generic native action call).
    struct ActionName {
        // The text, not the identifier, is sent as the first argument. Changing a text changes the
        // request itself, and the compiler cannot check it against the receiver.
        static constexpr const char* GotoReview = "GotoReview";
        static constexpr const char* SubmitScore = "SubmitScore";
        static constexpr const char* LeaderboardScores = "LeaderboardScores";
        static constexpr const char* CopyTextToClipboard = "CopyTextToClipboard";
        static constexpr const char* ExitGame = "ExitGame";
        static constexpr const char* JoinQQGroup = "JoinQQGroup";
        static constexpr const char* LoadTopScores = "LoadTopScores";
        static constexpr const char* LoadCurrentPlayerScore = "LoadCurrentPlayerScore";
        static constexpr const char* LoadPlayerCenteredScores = "LoadPlayerCenteredScores";
        static constexpr const char* GetLeaderboardPlayIcon = "GetLeaderboardPlayIcon";
        static constexpr const char* ShowSavedGamesUI = "ShowSavedGamesUI";
        // The one action whose text differs from its identifier: code writes GPLogin, but "Login"
        // is what is sent.
        static constexpr const char* GPLogin = "Login";
        static constexpr const char* WriteSnapshot = "WriteSnapshot";
        static constexpr const char* ResolvedSnapshot = "ResolvedSnapshot";
        static constexpr const char* LoadSnapshot = "LoadSnapshot";
        static constexpr const char* LogNormal = "LogNormal";
        static constexpr const char* LogEvent = "LogEvent";
        static constexpr const char* LogPerfStart = "LogPerfStart";
        static constexpr const char* LogPerfStop = "LogPerfStop";
        static constexpr const char* LogException = "LogException";
        static constexpr const char* LogExceptionStr = "LogExceptionStr";
        static constexpr const char* LocalNotification = "LocalNotification";
        static constexpr const char* PrivacyPolicy = "PrivacyPolicy";
        static constexpr const char* GetDeviceLevel = "GetDeviceLevel";
        static constexpr const char* AdBlocking = "AdBlocking";
        static constexpr const char* CMPPolicy = "CMPPolicy";
    };
};

}  // namespace game
