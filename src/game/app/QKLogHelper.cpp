#include "game/app/QKLogHelper.h"

#include <ctime>
#include <system_error>

#include "game/app/GameEntryBase.h"
#include "game/app/QKString.h"
#include "game/data/QKConfigComponent.h"
#include "game/platform/PlatformComponentBase.h"

namespace game {

void QKLogHelper::LogMessageReceived(const std::filesystem::path& dataFolder) {
    if (GameEntryBase::HasQKConfig() && GameEntryBase::QKConfig().IsLogLocalWriter() &&
        s_LocalWriter == nullptr) {
        InitFileStream(dataFolder);
    }
    if (s_SinkId != 0) return;
    s_SinkId = engine::Log::AddSink(&QKLogHelper::OnMessage);
}

void QKLogHelper::Uninstall() {
    if (s_SinkId != 0) engine::Log::RemoveSink(s_SinkId);
    s_SinkId = 0;
    if (s_LocalWriter != nullptr) std::fclose(s_LocalWriter);
    s_LocalWriter = nullptr;
}

void QKLogHelper::InitFileStream(const std::filesystem::path& dataFolder) {
    if (dataFolder.empty()) return;
    std::error_code ec;
    const auto folder = dataFolder / "logs";
    std::filesystem::create_directories(folder, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
    s_LocalFile = folder / (std::string("Pictavo_Log_") + stamp + ".txt");
    s_LocalWriter = std::fopen(s_LocalFile.c_str(), "w");
}

void QKLogHelper::OnMessage(engine::LogLevel level, std::string_view message) {
    const bool isError = level == engine::LogLevel::Error || level == engine::LogLevel::Fatal;
    // The line is in the log already: it is only forwarded, never logged a second time.
    // Forwarding may still log on its own; that line must not be forwarded again.
    if (isError && !s_Forwarding && GameEntryBase::HasPlatform()) {
        s_Forwarding = true;
        const auto [name, text] = QKString::GetMessageParts(message);
        GameEntryBase::Platform().ForwardLoggedError(name, text, std::string());
        s_Forwarding = false;
    }
    if (s_LocalWriter != nullptr) {
        // A failed write is dropped: logging never fails the caller.
        std::fprintf(s_LocalWriter, "%.*s\n\n", static_cast<int>(message.size()), message.data());
        std::fflush(s_LocalWriter);
    }
}

}  // namespace game
