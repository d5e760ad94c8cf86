// CPU the game's own process uses in a real window on a virtual X server (Xvfb): the home
// screen of a returning player left alone for 20 s (goal: under 3% of one core), and the
// first stage of a new player under its animated tutorial for 10 s (60 frames a second;
// reported against one core). The game is the built `pictavo` next to this benchmark, run as
// a child process with its own data folder; the first seconds (start and loads) are not
// counted. Counters: "cpu_pct" percent of one core; "ratio" =
// cpu / 3% for the idle home screen, cpu / 100% for the stage.
// Needs Xvfb (the test dependencies install it); without it the runs are skipped.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "xvfb/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using xvfb::VirtualDisplay;

constexpr double kIdleGoalPct = 3.0;
constexpr double kSettleSeconds = 8.0;

fs::path GameBinary() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "pictavo";
}

// Starts `args` with extra environment `env`; the child's output goes to `log`.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& log) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ::unsetenv("SDL_VIDEODRIVER");
    if (FILE* out = std::fopen(log.c_str(), "w")) {
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(out), 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    std::_Exit(127);
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// User + system CPU seconds of a running process.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Percent of one core the game uses over `seconds` after it has settled.
double MeasureWindow(const VirtualDisplay& display, const fs::path& dataDir, double seconds,
                     std::string& error) {
    const fs::path log = dataDir.parent_path() / "window.log";
    const pid_t pid = Spawn({GameBinary().string(), "--data-dir", dataDir.string()},
                            {"DISPLAY=" + display.Display(), "SDL_AUDIODRIVER=dummy"}, log);
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
        error = "the game ended early (see " + log.string() + ")";
        return 0.0;
    }
    const double before = CpuSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu = CpuSeconds(pid) - before;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    VirtualDisplay::Stop(pid);
    return 100.0 * cpu / wall;
}

void Run(benchmark::State& state, bool returningPlayer, double seconds) {
    VirtualDisplay display;
    if (display.Display().empty()) {
        state.SkipWithError(display.Error().c_str());
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("pictavo-window-cpu-" + std::to_string(::getpid()) +
                                     (returningPlayer ? "-home" : "-stage"));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::string error;
    if (returningPlayer) {
        // One stage won headless makes a returning player, who starts on the home screen.
        const pid_t pid = Spawn({GameBinary().string(), "--headless", "--autoplay",
                                 "--autoplay-stages", "1", "--data-dir", (dir / "data").string()},
                                {}, dir / "autoplay.log");
        if (Wait(pid) != 0) error = "the autoplay run that makes a returning player failed";
    }
    double pct = 0.0;
    for (auto _ : state) {
        if (error.empty()) pct = MeasureWindow(display, dir / "data", seconds, error);
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    fs::remove_all(dir);
    state.counters["cpu_pct"] = pct;
    state.counters["ratio"] = returningPlayer ? pct / kIdleGoalPct : pct / 100.0;
}

void BM_WindowIdleHomeCpu(benchmark::State& state) {
    Run(state, true, 20.0);
}
void BM_WindowStageAnimationCpu(benchmark::State& state) {
    Run(state, false, 10.0);
}
BENCHMARK(BM_WindowIdleHomeCpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WindowStageAnimationCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
