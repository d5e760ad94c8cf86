#pragma once
// A resource manager with the real downloader over a throw-away cache folder, the per-file
// events it raised, and a frame loop to pump it until something happens.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/FrameTime.h"
#include "framework/EventSystem.h"
#include "framework/FileHash.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourceDownloader.h"
#include "framework/ResourceUpdateChangedEventArgs.h"
#include "framework/ResourceUpdateFailureEventArgs.h"
#include "framework/ResourceUpdateStartEventArgs.h"
#include "framework/ResourceUpdateSuccessEventArgs.h"
#include "framework/VersionList.h"
#include "HangGuard.h"

namespace network_test {

namespace fs = std::filesystem;

inline fs::path TempDir(const std::string& tag) {
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() /
                   ("pictavo-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that differ at every position, so that a shifted or repeated range shows.
inline std::string Pattern(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

inline framework::VersionList::File Listed(const std::string& name, const std::string& group,
                                           const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return {name, group, static_cast<std::int64_t>(bytes.size()),
            framework::FileHash::Crc32(std::span(data, bytes.size()))};
}

// One event as the downloader raised it.
struct Seen {
    char kind;  // 'S'tart, 'C'hanged, 'D'one, 'F'ailure
    std::string name;
    std::int64_t value = 0;  // length, bytes done
    int retryCount = 0;
    int totalRetryCount = 0;
    std::string error;
    std::uint64_t frame = 0;  // the frame that delivered it
};

class Harness {
public:
    explicit Harness(fs::path cache, fs::path shipped = {}) : m_Cache(std::move(cache)) {
        resources.Init(shipped, m_Cache, 0);
        resources.SetPackageMode(false);
        auto d = std::make_unique<framework::ResourceDownloader>(resources, events);
        downloader = d.get();
        downloader->SetRetryDelay(0.01f, 0.05f);
        resources.SetResourceUpdater(std::move(d));
        using namespace framework;
        events.Subscribe(ResourceUpdateStartEventArgs::EventId, [this](const void*, const auto& e) {
            const auto& s = static_cast<const ResourceUpdateStartEventArgs&>(e);
            seen.push_back({'S', s.Name, s.ZipLength, s.RetryCount, 0, {}, m_Frames});
        });
        events.Subscribe(ResourceUpdateChangedEventArgs::EventId,
                         [this](const void*, const auto& e) {
                             const auto& c = static_cast<const ResourceUpdateChangedEventArgs&>(e);
                             seen.push_back({'C', c.Name, c.CurrentLength, 0, 0, {}, m_Frames});
                         });
        events.Subscribe(ResourceUpdateSuccessEventArgs::EventId,
                         [this](const void*, const auto& e) {
                             const auto& s = static_cast<const ResourceUpdateSuccessEventArgs&>(e);
                             seen.push_back({'D', s.Name, s.Length, 0, 0, {}, m_Frames});
                         });
        events.Subscribe(
            ResourceUpdateFailureEventArgs::EventId, [this](const void*, const auto& e) {
                const auto& f = static_cast<const ResourceUpdateFailureEventArgs&>(e);
                seen.push_back(
                    {'F', f.Name, 0, f.RetryCount, f.TotalRetryCount, f.ErrorMessage, m_Frames});
            });
    }
    ~Harness() { resources.Shutdown(); }

    // Short limits so that every fault shows within a fraction of a second.
    void ShortLimits() {
        framework::DownloadLimits limits;
        limits.connectTimeout = 2.0f;
        limits.stallTimeout = 1.0f;  // well past a loaded machine's scheduling pauses
        limits.lowSpeedLimit = 2000;
        limits.lowSpeedTime = 1.5f;  // longer than the stall: a stall reads as one
        downloader->SetLimits(limits);
    }

    std::uint64_t Frames() const { return m_Frames; }
    void Frame() {
        engine::FrameTime frame;
        frame.deltaTime = frame.unscaledDeltaTime = 1.0f / 60.0f;
        frame.frameCount = ++m_Frames;
        events.Update(frame);
        resources.Update(frame);
    }
    // Pumps frames until `done` holds; false after `timeout` of wall time.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        const auto end = pictavo_testing::HangDeadline(timeout);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frame();  // the events raised by the last step
        return true;
    }

    // Updates a group and pumps until its completion; nullopt when it never completes.
    std::optional<bool> UpdateGroup(const std::string& group) {
        std::optional<bool> result;
        framework::UpdateResourceGroupCallbacks callbacks;
        callbacks.complete = [&result](const std::string&, bool ok) { result = ok; };
        resources.UpdateResourceGroup(group, std::move(callbacks));
        if (!PumpUntil([&] { return result.has_value(); })) return std::nullopt;
        return result;
    }

    int Count(char kind) const {
        int n = 0;
        for (const auto& s : seen) n += s.kind == kind ? 1 : 0;
        return n;
    }
    // The failure messages, for test output.
    std::string Failures() const {
        std::string text;
        for (const auto& s : seen) {
            if (s.kind == 'F') text += s.name + ": " + s.error + "\n";
        }
        return text;
    }
    fs::path Cached(const std::string& name) const { return m_Cache / name; }

    framework::EventSystem events;
    framework::ResourceComponent resources;
    framework::ResourceDownloader* downloader = nullptr;
    std::vector<Seen> seen;

private:
    fs::path m_Cache;
    std::uint64_t m_Frames = 0;
};

}  // namespace network_test
