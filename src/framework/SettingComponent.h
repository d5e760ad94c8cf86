#pragma once
// The settings store: typed values (bool, int, float, string, and records as JSON text) by
// key, kept in memory and saved as one JSON file in the user's data folder. Save writes a
// temporary file, flushes it to disk, keeps the previous file as "<name>.bak" and renames
// the new one over it, so a kill at any moment leaves a complete file. Load reports a torn
// or corrupt file, keeps it aside as "<name>.corrupt-<timestamp>" and falls back to the
// last good copy; good data is never overwritten by bad.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "framework/FrameworkComponent.h"

namespace framework {

class SettingComponent final : public FrameworkComponent {
public:
    static constexpr const char* kDefaultFileName = "settings.json";

    SettingComponent() = default;
    ~SettingComponent() override;
    SettingComponent(const SettingComponent&) = delete;
    SettingComponent& operator=(const SettingComponent&) = delete;
    // Uses `folder`/`fileName` and loads it at once.
    explicit SettingComponent(std::filesystem::path folder,
                              std::string fileName = kDefaultFileName);

    const char* Name() const override { return "Setting"; }
    // Hands a failure of a background write to the failure handler, on the main thread.
    void Update(const engine::FrameTime& frame) override;
    // Writes unsaved changes and drops the values from memory.
    void Shutdown() override;

    // Sets the file (the folder is created when missing); does not load.
    void SetStoragePath(std::filesystem::path folder, std::string fileName = kDefaultFileName);
    const std::filesystem::path& FilePath() const { return m_File; }

    // Replaces the values in memory by the file's. A missing file is a first run (empty
    // store, true). A bad file is kept aside and the last good copy is loaded (true when one
    // was); with no good copy at all the store is left as it was and false is returned.
    bool Load();
    // Writes every value to disk (atomically, flushed). False, with an error log, when the
    // file could not be written; the previous file is then left untouched.
    bool Save();
    // Like Save, but the calling thread only copies the values; a writer thread makes the
    // text, writes and flushes it, so a frame never waits for the disk (nor for a write
    // under way). Saves queued faster than the disk writes collapse into the newest, and
    // the file never goes back to older values. A failed background write marks the store
    // dirty again (a later Save retries it).
    bool SaveInBackground();
    // Blocks until the writer thread has written everything queued so far.
    void WaitForBackgroundSave();
    // Whether the writer thread is busy with a write.
    bool BackgroundWriteUnderWay();
    // Whether values changed since the last Load or Save.
    bool Dirty() const;

    // Called on the main thread when saving starts to fail (the first failed write after
    // one that worked, or the first of the run), with the reason. A run of failed saves is
    // logged and reported once; a save that works again ends the run.
    using SaveFailureHandler = std::function<void(const std::string& reason)>;
    void SetSaveFailureHandler(SaveFailureHandler handler);
    // Whether the last write of the file failed.
    bool SaveFailing() const { return m_Failing.load(); }

    std::size_t Count() const { return m_Values.size(); }
    std::vector<std::string> GetAllSettingNames() const;
    bool HasSetting(std::string_view name) const;
    bool RemoveSetting(std::string_view name);
    void RemoveAllSettings();

    // A missing value answers the default; a value of another type answers the default and
    // logs a warning. An int read as float converts; nothing else does.
    bool GetBool(std::string_view name, bool defaultValue = false) const;
    void SetBool(std::string_view name, bool value);
    int GetInt(std::string_view name, int defaultValue = 0) const;
    void SetInt(std::string_view name, int value);
    float GetFloat(std::string_view name, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view name, float value);
    std::string GetString(std::string_view name, std::string_view defaultValue = {}) const;
    void SetString(std::string_view name, std::string_view value);

    // A string value whose text is made only when it is needed: by the writer thread when
    // the file is written, or on the calling thread when the value is read. The source owns
    // a snapshot of its data (later changes of the original do not reach it) and must make
    // the same text each time, from any thread. A frame that saves a large record this way
    // pays for copying the record, not for its text.
    class DeferredString {
    public:
        virtual ~DeferredString() = default;
        virtual void AppendTo(std::string& out) const = 0;
        // Appends the text as a JSON string, quoted and escaped (how the file holds it). A
        // source that can write that form at once saves a pass over a large text; it must
        // be exactly the escape of AppendTo's text.
        virtual void AppendJsonStringTo(std::string& out) const;
        // Whether `other` makes the same text; false when that cannot be told cheaply.
        virtual bool SameAs(const DeferredString& other) const {
            (void)other;
            return false;
        }
    };
    using DeferredStringPtr = std::shared_ptr<const DeferredString>;
    // Sets `name` to the text `source` makes. Unchanged (SameAs the deferred value there
    // now) leaves the store clean.
    void SetDeferredString(std::string_view name, DeferredStringPtr source);
    // Puts `source` in place of the string value `name` holds now, which the caller knows
    // to be exactly the text `source` makes; the store stays as clean or dirty as it was.
    // Later SetDeferredString calls can then tell an unchanged value cheaply.
    void AdoptDeferredString(std::string_view name, DeferredStringPtr source);

    // A record stored as JSON text, through the record's nlohmann to_json / from_json
    // (for ordered_json when it has them, so member order is kept, else for json).
    template <typename T>
    void SetObject(std::string_view name, const T& value) {
        if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
            SetString(name, nlohmann::ordered_json(value).dump(
                                -1, ' ', false, nlohmann::json::error_handler_t::replace));
        } else {
            SetString(name, nlohmann::json(value).dump(-1, ' ', false,
                                                       nlohmann::json::error_handler_t::replace));
        }
    }
    // The record, or nullopt when absent or when its text does not map onto T (warning).
    template <typename T>
    std::optional<T> GetObject(std::string_view name) const {
        if (!HasSetting(name)) return std::nullopt;
        const std::string text = GetString(name);
        try {
            // The stored text is read with the same limits as the file around it.
            if constexpr (requires(const nlohmann::ordered_json& j) { j.template get<T>(); }) {
                return engine::JsonRead::ParseOrThrow<nlohmann::ordered_json>(text).get<T>();
            } else {
                return engine::JsonRead::ParseOrThrow<nlohmann::json>(text).get<T>();
            }
        } catch (const std::exception& e) {
            engine::Log::Warning("Setting '" + std::string(name) +
                                 "' is not a valid record: " + e.what());
            return std::nullopt;
        }
    }

    // The exact bytes Save would write (benchmarks and tests).
    std::string Serialize() const;
    static std::string SerializeValues(const nlohmann::ordered_json& values);

private:
    // The deferred values by name; their place in the file's member order is kept by a
    // placeholder of the same name in m_Values.
    using DeferredList = std::vector<std::pair<std::string, DeferredStringPtr>>;
    // The file's bytes of `values` with the deferred ones made, written into `out` (whose
    // capacity is reused).
    static void SerializeInto(std::string& out, const nlohmann::ordered_json& values,
                              const DeferredList& deferred);
    DeferredList::iterator FindDeferred(std::string_view name);
    // Makes the text of a deferred value and stores it as a plain string in its place.
    void Materialise(std::string_view name) const;
    const nlohmann::ordered_json* Find(std::string_view name, const char* wanted) const;
    void Put(std::string_view name, nlohmann::ordered_json value);
    bool TryLoadFile(const std::filesystem::path& file, nlohmann::ordered_json& values,
                     std::string& reason) const;
    void KeepAside(const std::filesystem::path& file) const;
    bool WriteAtomically(const std::string& bytes, bool syncFolder, std::string& reason);
    // Writes under m_FileMutex and keeps the failure run: the first failure is logged and
    // queued for the handler, later ones only counted until a write works again.
    bool WriteLocked(const std::string& bytes, bool syncFolder);
    void DeliverFailureNotice();
    void WriterLoop();
    void StopWriter();

    std::filesystem::path m_File;
    // Mutable: reading a deferred value turns it into the plain string it stands for.
    mutable nlohmann::ordered_json m_Values = nlohmann::ordered_json::object();
    mutable DeferredList m_Deferred;
    bool m_Dirty = false;
    // Whether the file on disk is one this store wrote or loaded as good: only such a file
    // becomes the backup copy.
    std::atomic<bool> m_FileGood{false};

    // Background writer. m_QueueMutex guards the queue (the newest values waiting in
    // m_PendingValues, the writer's state) and is never held during disk work;
    // m_FileMutex is held by whoever writes the files (the writer or a synchronous Save).
    std::thread m_Writer;
    std::mutex m_QueueMutex;
    std::mutex m_FileMutex;
    std::condition_variable m_WriteSignal;
    std::condition_variable m_WriteDone;
    nlohmann::ordered_json m_PendingValues;
    DeferredList m_PendingDeferred;
    bool m_HasPending = false;
    // The writer's output buffer, kept between writes so a large file is not allocated
    // (and faulted in) anew each time.
    std::string m_WriteBuffer;
    bool m_Writing = false;
    bool m_StopWriter = false;
    std::atomic<bool> m_BackgroundFailed{false};
    // The failure run: flags read by the main thread each frame, the reason under
    // m_FailMutex (the count belongs to whoever holds m_FileMutex).
    std::atomic<bool> m_Failing{false};
    std::atomic<bool> m_NoticePending{false};
    std::mutex m_FailMutex;
    std::string m_FailReason;
    int m_FailedWrites = 0;
    SaveFailureHandler m_OnSaveFailure;
};

}  // namespace framework
