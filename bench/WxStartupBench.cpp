// The program's start-up, from the start of its process to the first idle
// time of its main frame, side by side with a minimal wx program (a frame
// with a menu bar, a tool bar and a status bar) measured the same way, its
// anchor. Each round starts a fresh process of this program in the role of
// one or the other, on a data folder seeded as an installer would; the
// process reports its first idle time through a pipe and ends there. The
// benchmark's time is the program's; its counters give the anchor's mean
// and the ratio of the two means, which is also printed at the end.
//
// Run under a display: xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/WxStartupBench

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

// Starts this program in a role and gives the seconds to its first idle
// time; negative when it ended without one.
double StartToIdle(const char* role)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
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
    if (spawned == 0) {
        if (!reported)
            ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return reported ? std::chrono::duration<double>(end - start).count() : -1;
}

// Each round starts the minimal program (untimed by the benchmark, its
// time kept) and then the program (timed), one after the other, so that
// both meet the same load of the machine.
void BM_StartToFirstIdle(benchmark::State& state)
{
    double program = 0;
    double minimal = 0;
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CSeededHome home; // a fresh data folder: no placement, no recent files
        const double anchor = StartToIdle(kMinimalRole);
        state.ResumeTiming();
        const double seconds = StartToIdle(kProgramRole);
        if (seconds < 0 || anchor < 0) {
            state.SkipWithError("a program ended before its first idle time");
            break;
        }
        state.SetIterationTime(seconds);
        program += seconds;
        minimal += anchor;
        ++rounds;
    }
    if (rounds == 0)
        return;
    state.counters["minimal_ms"] = minimal / rounds * 1000;
    state.counters["ratio"] = program / minimal;
    g_programMean = program / rounds;
    g_minimalMean = minimal / rounds;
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
    return 0;
}
