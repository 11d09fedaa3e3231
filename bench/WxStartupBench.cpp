// The program's start-up, from the start of its process to the first idle
// time of its main frame, side by side with a minimal wx program (a frame
// with a menu bar, a tool bar and a status bar) measured the same way, its
// anchor. Each round starts a fresh process of this program in the role of
// one or the other, on a data folder seeded as an installer would; the
// process reports its first idle time through a pipe and ends there. The
// benchmark's time is the program's; its counters give the anchor's mean,
// the ratio of the two means, the mean processor time of each process (user
// and system, which a loaded machine stretches less than the clock) with
// their ratio, and the mean peak resident memory of each process with their
// ratio. The same figures are printed at the end.
//
// Run it as a user's desktop has it, under a window manager (a window
// manager delays the first show of a frame until it has placed it):
//   tests/ui/support/run-on-display build-rel/bench/WxStartupBench

#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/wx/CWxApplication.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kProgramRole = "--start-program";
constexpr const char* kMinimalRole = "--start-minimal";
constexpr const char* kSignalVariable = "QLM_BENCH_IDLE_FD";

// Tells the measuring process that the first idle time came, and ends.
[[noreturn]] void ReportIdleAndEnd()
{
    if (const char* fd = std::getenv(kSignalVariable)) {
        const char ready = 'I';
        [[maybe_unused]] const ssize_t written = ::write(std::atoi(fd), &ready, 1);
    }
    std::fflush(nullptr);
    ::_exit(0);
}

// The program as its executable starts it, ending at its first idle time.
class CProbeApp : public CQuillmarApp {
public:
    bool InitInstance() override
    {
        // The pictures, help and model file live beside the program.
        SetProgramPath(qlm::FromUtf8(QLM_BINARY_DIR "/bin/quillmar"));
        return CQuillmarApp::InitInstance();
    }
    bool OnIdle(long) override { ReportIdleAndEnd(); }
};

// The anchor: the least a wx program with the same kinds of bars does.
class CMinimalApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal", wxDefaultPosition, wxSize(1024, 768));
        auto* bar = new wxMenuBar;
        for (const char* title : {"&File", "&Edit", "&View", "&Help"}) {
            auto* menu = new wxMenu;
            for (int item = 0; item < 8; ++item)
                menu->Append(wxID_ANY, wxString::Format("Item &%d", item + 1));
            bar->Append(menu, title);
        }
        frame->SetMenuBar(bar);
        wxToolBar* tools = frame->CreateToolBar();
        for (int tool = 0; tool < 9; ++tool) {
            wxImage picture(16, 15);
            picture.SetRGB(wxRect(0, 0, 16, 15), 40 * tool % 256, 90, 160);
            tools->AddTool(wxID_ANY, wxString::Format("Tool %d", tool + 1), wxBitmap(picture));
        }
        tools->Realize();
        frame->CreateStatusBar(3);
        frame->Show();
        Bind(wxEVT_IDLE, [](wxIdleEvent&) { ReportIdleAndEnd(); });
        return true;
    }
};

// A user data folder with the program's data folder seeded by
// scripts/seed-data; XDG_DATA_HOME points at it while the object lives.
class CSeededHome {
public:
    CSeededHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qlm-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        const std::string script = QLM_SOURCE_DIR "/scripts/seed-data";
        const std::string data = (m_path / "QLM77").string();
        char* argv[] = {const_cast<char*>("bash"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(data.c_str()), const_cast<char*>(QLM_SHARE_DIR), nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "bash", nullptr, nullptr, argv, environ) != 0 || waitpid(child, &status, 0) != child ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("scripts/seed-data failed");
        setenv("XDG_DATA_HOME", m_path.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (m_path / "Documents").c_str(), 1);
    }
    ~CSeededHome()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }

private:
    std::filesystem::path m_path;
};

std::string g_self;
double g_programMean = 0;
double g_minimalMean = 0;
double g_programPeakMb = 0;
double g_minimalPeakMb = 0;
double g_programCpu = 0;
double g_minimalCpu = 0;

// One start of a process: the seconds to its first idle time (negative when
// it ended without one), the processor seconds it spent and its peak
// resident memory.
struct CStart {
    double seconds = -1;
    double cpuSeconds = 0;
    double peakMb = 0;
};

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Starts this program in a role, waits for its first idle time and for its
// end, and gives both figures.
CStart StartToIdle(const char* role)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3); // the copy keeps no close-on-exec
    setenv(kSignalVariable, "3", 1);
    char* argv[] = {g_self.data(), const_cast<char*>(role), nullptr};
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, g_self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char ready = 0;
    const bool reported = spawned == 0 && ::read(fds[0], &ready, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    ::close(fds[0]);
    CStart result;
    if (spawned == 0) {
        if (!reported)
            ::kill(child, SIGKILL);
        // The child's own usage, its peak resident set in kilobytes.
        struct rusage usage {};
        if (::wait4(child, nullptr, 0, &usage) == child) {
            result.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
            result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024;
        }
    }
    if (reported)
        result.seconds = std::chrono::duration<double>(end - start).count();
    return result;
}

// Each round starts the minimal program (untimed by the benchmark, its
// time kept) and then the program (timed), one after the other, so that
// both meet the same load of the machine.
void BM_StartToFirstIdle(benchmark::State& state)
{
    double program = 0;
    double minimal = 0;
    double programPeak = 0;
    double minimalPeak = 0;
    double programCpu = 0;
    double minimalCpu = 0;
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CSeededHome home; // a fresh data folder: no placement, no recent files
        const CStart anchor = StartToIdle(kMinimalRole);
        state.ResumeTiming();
        const CStart started = StartToIdle(kProgramRole);
        if (started.seconds < 0 || anchor.seconds < 0) {
            state.SkipWithError("a program ended before its first idle time");
            break;
        }
        state.SetIterationTime(started.seconds);
        program += started.seconds;
        minimal += anchor.seconds;
        programPeak += started.peakMb;
        minimalPeak += anchor.peakMb;
        programCpu += started.cpuSeconds;
        minimalCpu += anchor.cpuSeconds;
        ++rounds;
    }
    if (rounds == 0)
        return;
    state.counters["minimal_ms"] = minimal / rounds * 1000;
    state.counters["ratio"] = program / minimal;
    state.counters["cpu_ms"] = programCpu / rounds * 1000;
    state.counters["minimal_cpu_ms"] = minimalCpu / rounds * 1000;
    state.counters["cpu_ratio"] = minimalCpu > 0 ? programCpu / minimalCpu : 0;
    state.counters["peak_MB"] = programPeak / rounds;
    state.counters["minimal_peak_MB"] = minimalPeak / rounds;
    state.counters["peak_ratio"] = minimalPeak > 0 ? programPeak / minimalPeak : 0;
    g_programMean = program / rounds;
    g_minimalMean = minimal / rounds;
    g_programCpu = programCpu / rounds;
    g_minimalCpu = minimalCpu / rounds;
    g_programPeakMb = programPeak / rounds;
    g_minimalPeakMb = minimalPeak / rounds;
}
BENCHMARK(BM_StartToFirstIdle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kProgramRole) == 0) {
        CProbeApp app;
        char* programArgv[] = {argv[0], nullptr};
        return AfxWxMain(1, programArgv);
    }
    if (argc > 1 && std::strcmp(argv[1], kMinimalRole) == 0) {
        wxApp::SetInstance(new CMinimalApp);
        char* minimalArgv[] = {argv[0], nullptr};
        int minimalArgc = 1;
        return wxEntry(minimalArgc, minimalArgv);
    }
    g_self = std::filesystem::read_symlink("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_programMean > 0 && g_minimalMean > 0)
        std::printf("start to first idle: program %.0f ms, minimal wx program %.0f ms, ratio %.2f\n",
                    g_programMean * 1000, g_minimalMean * 1000, g_programMean / g_minimalMean);
    if (g_programCpu > 0 && g_minimalCpu > 0)
        std::printf("processor time: program %.0f ms, minimal wx program %.0f ms, ratio %.2f\n", g_programCpu * 1000,
                    g_minimalCpu * 1000, g_programCpu / g_minimalCpu);
    if (g_programPeakMb > 0 && g_minimalPeakMb > 0)
        std::printf("peak memory: program %.1f MB, minimal wx program %.1f MB, ratio %.2f\n", g_programPeakMb,
                    g_minimalPeakMb, g_programPeakMb / g_minimalPeakMb);
    return 0;
}
