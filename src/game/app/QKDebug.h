#pragma once
// The framework layer's log facade: every entry carries the "[QK] " prefix, and all but
// Error() are written only when debug logging is on (the configuration flag "ShowAllLog"
// or the platform's debug mode).

#include <optional>
#include <string>
#include <string_view>

namespace game {

class QKDebug {
public:
    static bool IsDeBug();

    static void Log(std::string_view message, std::string_view colorStr = {}, std::string_view stackTrace = {});
    static void Info(std::string_view message, std::string_view colorStr = {}, std::string_view stackTrace = {});
    static void Log2(std::string_view message, std::string_view colorStr = {}, std::string_view stackTrace = {});
    static void LogWarning(std::string_view message, std::string_view stackTrace = {});
    // Always written, at error level.
    static void Error(std::string_view message, std::string_view stackTrace = {});
    // Information-level entries despite their names, shown only when debug logging is on.
    static void LogError(std::string_view message, std::string_view stackTrace = {});
    static void LogGreen(std::string_view message, std::string_view stackTrace = {});
    static void LogE(std::string_view message, std::string_view stackTrace = {});

    using Arg = std::optional<std::string>;
    static void LogD(std::string_view format, Arg a0 = {}, Arg a1 = {}, Arg a2 = {}, Arg a3 = {});
    static void LogI(std::string_view format, Arg a0 = {}, Arg a1 = {}, Arg a2 = {}, Arg a3 = {});
    static void LogDG(std::string_view format, Arg a0 = {}, Arg a1 = {}, Arg a2 = {}, Arg a3 = {});
    static void LogDR(std::string_view format, Arg a0 = {}, Arg a1 = {}, Arg a2 = {}, Arg a3 = {});
    static void LogW(std::string_view format, Arg a0 = {}, Arg a1 = {}, Arg a2 = {});
    static void LogEST(std::string_view stackTrace, std::string_view format, Arg a0 = {}, Arg a1 = {}, Arg a2 = {});

    // Formats with as many leading arguments as are present; with a0 absent the format
    // text itself.
    static std::string GetMessage(std::string_view format, const Arg& a0, const Arg& a1, const Arg& a2,
                                  const Arg& a3);
    // "\n" + the stack trace (or nothing after it when there is none).
    static std::string OutLogMessage(std::string_view stackTrace);

    // The whole entry text: "[QK] " + message + " \n " + "\n" + stack trace.
    static std::string Entry(std::string_view message, std::string_view stackTrace);
};

}  // namespace game
