// Data-table parsing in both row forms, and saving a settings file that holds a player
// record of 10,000 stage entries. The save is reported against the disk's own time to
// write and flush the same bytes with plain POSIX calls, measured in the same run:
// counter "ratio" = settings save time / raw write-and-flush time.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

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

}  // namespace

BENCHMARK_MAIN();
