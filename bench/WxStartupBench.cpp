// The program's start-up to its idle frame on the wx host, on the sample
// catalogue: InitInstance (running copy, settings, article table, splash,
// language and patching, catalogue lists, pictures, main frame) and the
// toolkit's first pass that shows the windows. Each round starts from a
// fresh data folder seeded as an installer would.
//
// Run under a display: xvfb-run -a build/bench/WxStartupBench

#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/wx/CWxHost.h"

#include "WxBenchMain.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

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

void BM_StartToIdle(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            CSeededHome home;
            CWxHost host;
            CQuillmarApp app;
            app.SetProgramPath(qlm::FromUtf8(QLM_BINARY_DIR "/bin/quillmar"));
            state.ResumeTiming();
            const bool started = app.InitInstance();
            wxTheApp->Yield(true);
            state.PauseTiming();
            if (!started || app.GetMainFrame()->GetMode() != CMainFrame::kModeIdle)
                state.SkipWithError("the program did not reach its idle mode");
            if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
                app.m_pMainWnd->DestroyWindow();
            app.ExitInstance();
            wxTheApp->Yield(true);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToIdle)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv);
}
