// Data-table parsing in both row forms, and saving a settings file that holds a player
// record of 10,000 stage entries. The save is reported against the disk's own time to
// write and flush the same bytes with plain POSIX calls, measured in the same run:
// counter "ratio" = settings save time / raw write-and-flush time.
//
// Saving the player record as the game does it: the frame copies the record and queues the
// settings store, the store's writer thread makes the text, writes and flushes the file.
// BM_PlayerSaveFrame: the worst frame that contains a save, over back-to-back saves (the
//   writer busy with the previous one), against the frame budget: counter "ratio" = worst
//   frame / (10% of 16.7 ms), over the frames the kernel did not preempt (see below).
// BM_PlayerSaveToDisk: one save from the frame's call until the file is flushed, against the
//   same raw write: counter "x_disk" = save / raw, "ratio" = x_disk / 1.5 (the goal).
// The record: `stages` stage entries, a year of finished daily pictures and 40 albums.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "framework/DataRowBinaryReader.h"
#include "framework/DataRowBinaryWriter.h"
#include "framework/DataRowRegistry.h"
#include "framework/DataRowTextReader.h"
#include "framework/DataTable.h"
#include "framework/SettingComponent.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerDataStore.h"

namespace {

namespace fs = std::filesystem;

// A synthetic row with one column of every type the tables use.
class BenchRow final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view line, const std::any&) override {
        framework::DataRowTextReader cells(line);
        m_Id = cells.Int(1);
        m_Name = cells.String(3);
        m_Target = cells.Int(4);
        m_Volume = cells.Float(5);
        m_Loop = cells.Bool(6);
        m_Groups = cells.IntArray(7);
        return true;
    }
    bool ParseDataRow(std::span<const std::uint8_t> bytes, const std::any&) override {
        framework::DataRowBinaryReader reader(bytes);
        m_Id = reader.Read7BitEncodedInt();
        m_Name = reader.ReadString();
        m_Target = reader.Read7BitEncodedInt();
        m_Volume = reader.ReadFloat();
        m_Loop = reader.ReadBool();
        m_Groups = reader.ReadIntArray();
        return true;
    }

private:
    int m_Id = 0;
    std::string m_Name;
    int m_Target = 0;
    float m_Volume = 0.0f;
    bool m_Loop = false;
    std::vector<int> m_Groups;
};

std::string TextTable(int rows) {
    std::string text = "#\tBenchInfo\n#\tId\t\tName\tTarget\tVolume\tLoop\tGroups\n";
    for (int i = 1; i <= rows; ++i) {
        text += "\t" + std::to_string(i) + "\tremark\t\"GameStage_" + std::to_string(i) + "\"\t" +
                std::to_string(5 + i % 3) + "\t0.75\tTrue\t1,2|" + std::to_string(i) + "\n";
    }
    return text;
}

std::string BinaryTable(int rows) {
    std::vector<std::uint8_t> table;
    framework::DataRowBinaryWriter row;
    for (int i = 1; i <= rows; ++i) {
        row.Clear();
        row.Write7BitEncodedInt(i);
        row.WriteString("GameStage_" + std::to_string(i));
        row.Write7BitEncodedInt(5 + i % 3);
        row.WriteFloat(0.75f);
        row.WriteBool(true);
        row.WriteString("1,2|" + std::to_string(i));
        framework::DataRowBinaryWriter::AppendFramedRow(table, row.Bytes());
    }
    return std::string(table.begin(), table.end());
}

void ParseTable(benchmark::State& state, bool binary) {
    const int rows = static_cast<int>(state.range(0));
    const std::string data = binary ? BinaryTable(rows) : TextTable(rows);
    for (auto _ : state) {
        framework::DataTable<BenchRow> table("Bench.BenchRow", "");
        std::string error;
        if (!table.ParseData(data, binary, {}, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(table.Count());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}

void BM_ParseTextTable(benchmark::State& state) {
    ParseTable(state, false);
}
void BM_ParseBinaryTable(benchmark::State& state) {
    ParseTable(state, true);
}
BENCHMARK(BM_ParseTextTable)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseBinaryTable)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A player record of the stored shape with `stages` stage entries.
std::string PlayerRecord(int stages, int variant) {
    nlohmann::ordered_json record;
    record["FinishGuide"] = {true};
    record["CreateTime"] = 1700000000123LL;
    record["VersionCode"] = 10;
    record["StageId"] = stages;
    auto& list = record["StageList"] = nlohmann::ordered_json::array();
    for (int i = 1; i <= stages; ++i) {
        list.push_back({{"StageId", i},
                        {"StarNum", (i + variant) % 5},
                        {"IsPassNewStage", false},
                        {"PlayCount", 1 + i % 4},
                        {"IsNewStage", false},
                        {"IsLike", i % 7 == 0}});
    }
    record["TipsCount"] = 5 + variant;
    return record.dump();
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The disk's own cost: write the bytes to a temporary file, flush, rename over the target.
void RawWriteAndFlush(const fs::path& file, const std::string& bytes) {
    const fs::path temp = fs::path(file).concat(".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), file.c_str());
}

void BM_SettingsSavePlayerRecord10k(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const fs::path folder = fs::temp_directory_path() / "pictavo-bench-settings";
    fs::remove_all(folder);
    framework::SettingComponent store(folder);
    store.SetString("Setting.Language", "English");
    store.SetFloat("Setting.MusicVolume", 0.7f);
    const std::string records[2] = {PlayerRecord(10000, 0), PlayerRecord(10000, 1)};
    double saveSeconds = 0.0;
    double diskSeconds = 0.0;
    int variant = 0;
    for (auto _ : state) {
        variant ^= 1;
        store.SetString("PlayerData", records[variant]);  // a real change each time
        const auto start = std::chrono::steady_clock::now();
        if (!store.Save()) state.SkipWithError("save failed");
        const auto saved = std::chrono::steady_clock::now();
        state.SetIterationTime(Seconds(saved - start));
        saveSeconds += Seconds(saved - start);

        const std::string bytes = store.Serialize();
        const auto rawStart = std::chrono::steady_clock::now();
        RawWriteAndFlush(folder / "raw.json", bytes);
        diskSeconds += Seconds(std::chrono::steady_clock::now() - rawStart);
        state.counters["file_bytes"] = static_cast<double>(bytes.size());
    }
    state.counters["disk_ms"] = diskSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = diskSeconds > 0.0 ? saveSeconds / diskSeconds : 0.0;
    fs::remove_all(folder);
}
BENCHMARK(BM_SettingsSavePlayerRecord10k)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a frame pays when it saves in the background: serializing the values only.
void BM_SettingsSaveInBackgroundFrameCost(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const fs::path folder = fs::temp_directory_path() / "pictavo-bench-settings-bg";
    fs::remove_all(folder);
    {
        framework::SettingComponent store(folder);
        const std::string records[2] = {PlayerRecord(10000, 0), PlayerRecord(10000, 1)};
        int variant = 0;
        for (auto _ : state) {
            variant ^= 1;
            store.SetString("PlayerData", records[variant]);
            if (!store.SaveInBackground()) state.SkipWithError("save failed");
            state.PauseTiming();
            store.WaitForBackgroundSave();  // the disk time is not the frame's
            state.ResumeTiming();
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_SettingsSaveInBackgroundFrameCost)->Unit(benchmark::kMillisecond);

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kFrameShare = 0.10;
constexpr double kDiskGoal = 1.5;

game::PlayerData Record(int stages) {
    game::PlayerData data = game::PlayerData::CreateNew(1700000000123LL);
    data.VersionCode = game::PlayerData::CurrentVersionCode;
    data.StageId = stages;
    for (int i = 1; i <= stages; ++i)
        data.StageList.push_back({i, i % 5, false, 1 + i % 4, false, i % 7 == 0});
    for (int d = 0; d < 365; ++d)
        data.DailyList.push_back(game::DailyKey(2024, 1 + d / 31 % 12, 1 + d % 28));
    for (int t = 0; t < 40; ++t)
        data.ThemeUserList.push_back({t, t % 3 == 0, 0.5f, 4, 1, {3, 2, 3, 1, 0, 0}});
    return data;
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A settings store in a fresh folder with the few other values a real one holds.
struct Store {
    explicit Store(const char* name)
        : folder(fs::temp_directory_path() / name), settings((fs::remove_all(folder), folder)) {
        settings.SetString("Setting.Language", "English");
        settings.SetFloat("Setting.MusicVolume", 0.7f);
        settings.SetBool("Vibrate", true);
    }
    ~Store() { fs::remove_all(folder); }
    fs::path folder;
    framework::SettingComponent settings;
};

// How often the kernel took the CPU from this thread (a time slice given to another
// thread), and the thread's own CPU time.
long InvoluntarySwitches() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}
double ThreadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The frame's wall time is judged over the frames the kernel did not interrupt: on a
// loaded machine a time slice lost to another process is milliseconds, and says nothing of
// the save. A wait for a lock or the disk is the thread's own (a voluntary switch) and
// stays in. "worst_any_ms" is the worst wall time of all frames, "preempted" how many
// were interrupted, "worst_cpu_ms" the worst of the thread's CPU time in any frame.
void BM_PlayerSaveFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    game::PlayerData data = Record(static_cast<int>(state.range(0)));
    double worst = 0.0;
    double worstAny = 0.0;
    double worstCpu = 0.0;
    double total = 0.0;
    int preempted = 0;
    {
        Store store("pictavo-bench-player-frame");
        // The writer thread is started by the first save, not by a measured one.
        game::PlayerDataStore::Save(store.settings, data);
        game::PlayerDataStore::Flush(store.settings);
        int n = 0;
        for (auto _ : state) {
            data.StageList[static_cast<std::size_t>(n++ % data.StageList.size())].StarNum ^= 1;
            const long switches = InvoluntarySwitches();
            const double cpu = ThreadCpuMs();
            const auto start = std::chrono::steady_clock::now();
            game::PlayerDataStore::Save(store.settings, data);
            const double ms = Ms(std::chrono::steady_clock::now() - start);
            worstCpu = std::max(worstCpu, ThreadCpuMs() - cpu);
            worstAny = std::max(worstAny, ms);
            if (InvoluntarySwitches() != switches) {
                ++preempted;
            } else {
                worst = std::max(worst, ms);
            }
            total += ms;
        }
        game::PlayerDataStore::Flush(store.settings);
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_any_ms"] = worstAny;
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["preempted"] = preempted;
    state.counters["mean_ms"] = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = worst / (kFrameBudgetMs * kFrameShare);
}
BENCHMARK(BM_PlayerSaveFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

void BM_PlayerSaveToDisk(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    game::PlayerData data = Record(static_cast<int>(state.range(0)));
    Store store("pictavo-bench-player-disk");
    double saveMs = 0.0;
    double rawMs = 0.0;
    int n = 0;
    for (auto _ : state) {
        data.StageList[static_cast<std::size_t>(n++ % data.StageList.size())].StarNum ^= 1;
        const auto start = std::chrono::steady_clock::now();
        game::PlayerDataStore::Save(store.settings, data);
        game::PlayerDataStore::Flush(store.settings);
        const double ms = Ms(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(ms / 1000.0);
        saveMs += ms;

        const std::string bytes = store.settings.Serialize();
        const auto rawStart = std::chrono::steady_clock::now();
        RawWriteAndFlush(store.folder / "raw.json", bytes);
        rawMs += Ms(std::chrono::steady_clock::now() - rawStart);
        state.counters["file_bytes"] = static_cast<double>(bytes.size());
    }
    const double ratio = rawMs > 0.0 ? saveMs / rawMs : 0.0;
    state.counters["disk_ms"] = rawMs / static_cast<double>(state.iterations());
    state.counters["x_disk"] = ratio;
    state.counters["ratio"] = ratio / kDiskGoal;
}
BENCHMARK(BM_PlayerSaveToDisk)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
