// The two pricing flows of a user's day on the headless host, the whole
// program started once on a data folder seeded from the sample catalogue:
// a linear project (a line of each sample family through the line page,
// saved, opened again, its values file written) and a reference project
// (two lines with tap-off units and extra material, the compiled bill,
// saved, opened again, exported as CSV and XML). The spreadsheet helper is
// a program of its own and is not started. Each flow's slowest parts are
// measured alone as well.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "platform/profile/CProfileFile.h"
#include "pricing/linear/CLinearWnd.h"
#include "pricing/reference/CExtraMaterialDlg.h"
#include "pricing/reference/CRefTapOffGroupsDlg.h"
#include "pricing/reference/CRefWnd.h"
#include "pricing/shared/CTextEntryDlg.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

// Drives the real program inside the benchmark process, through its own dialogs and commands, in
// the linear and the reference pricing mode. SeededHome prepares a data folder, Program starts the
// application on it with the answers to its questions already in place, and the helpers below fill
// in the forms as a user would. A modal dialog or file dialog is answered by something registered
// beforehand, so each answer has to be set before the click or command that opens the dialog.
extern char** environ;

namespace {

// A temporary user's folder whose program data folder is seeded by the
// installer's script; XDG_DATA_HOME points at it while the object lives.
class SeededHome {
public:
    SeededHome()
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qlm-pricing-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        m_root = pattern;
        ::setenv("XDG_DATA_HOME", m_root.c_str(), 1);
        ::setenv("XDG_DOCUMENTS_DIR", (m_root / "Documents").c_str(), 1);
        std::filesystem::create_directories(m_root / "Documents");
        const std::string script = QLM_SOURCE_DIR "/scripts/seed-data";
        const std::string data = (m_root / "QLM77").string();
        // The list has to end with a null pointer. It points into script and data, which therefore
        // have to live until the spawn call is done.
        const char* args[] = {"bash", script.c_str(), data.c_str(), QLM_SHARE_DIR, nullptr};
        pid_t pid = 0;
        int status = 0;
        // The order of the tests matters: the wait runs only if the spawn returned 0, and status
        // is read only once the wait has returned this child. A script that ends by a signal or
        // with a non-zero code counts as failed.
        if (::posix_spawnp(&pid, "bash", nullptr, nullptr, const_cast<char* const*>(args), environ) != 0 ||
            ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("scripts/seed-data failed");
    }
    ~SeededHome() { std::filesystem::remove_all(m_root); }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    SeededHome(const SeededHome&) = delete;
    SeededHome& operator=(const SeededHome&) = delete;

    // Ends with a slash because callers append a file name directly, as in DataDir() + L"QLM.INI".
    std::wstring DataDir() const { return qlm::FromUtf8((m_root / "QLM77").string() + "/"); }
    // Only builds the path; the file itself appears when the program saves to it.
    std::wstring File(const char* name) const { return qlm::FromUtf8((m_root / "Documents" / name).string()); }

private:
    std::filesystem::path m_root;
};

// The program started in one pricing mode, its questions answered, on a
// folder seeded for it (or beforehand, and given).
class Program {
public:
    // Seeds a new folder as part of the construction, so whoever wants the seeding left out of a
    // time passes a ready SeededHome to the other constructor.
    explicit Program(int kind) : Program(kind, std::make_unique<SeededHome>()) {}
    Program(int kind, std::unique_ptr<SeededHome> seeded) : m_seeded(std::move(seeded)), home(*m_seeded)
    {
        app.SetProgramPath(qlm::FromUtf8(QLM_BINARY_DIR "/bin/quillmar"));
        // The settings are written before InitInstance, so they are already in the folder when the
        // program starts.
        qlm::CProfileFile settings(home.DataDir() + L"QLM.INI");
        for (const wchar_t* section : {L"Linear", L"Ref"}) {
            settings.WriteString(section, L"Hlp", L"1");
            settings.WriteString(section, L"Hlp2", L"1");
        }
        host.Prompts().SetMessageBoxHandler([](const CMessageBoxRequest& request) {
            // The low four bits of the type hold the button set; icon and other flags lie above
            // and are masked off. A yes/no question is answered No, with or without a Cancel
            // button, and every other box OK.
            const UINT buttons = request.type & 0xF;
            return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDOK;
        });
        // The kind is captured by value because the handler is called after this line, and it is
        // handed back as the dialog's result. That is how the pricing mode is chosen.
        host.OnModal(CNewDocKindDlg::IDD, [kind](CDialog& d) { d.EndDialog(kind); });
        host.OnModal(CTextEntryDlg::IDD, [](CDialog& d) { CHeadlessUser::ClickDlgItem(d, IDOK); });
        if (!app.InitInstance())
            throw std::runtime_error("the program did not start");
        host.PumpMessages();
    }
    // The main window is destroyed before ExitInstance, and only if it still exists, since the
    // program may have closed it by then.
    ~Program()
    {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    CMainFrame& Frame() { return *app.GetMainFrame(); }
    // Null when the frame's window is missing or of another type. The helpers that fill the form
    // use the result without a test, so they need a program running in the matching mode.
    CLinearWnd* Linear() { return dynamic_cast<CLinearWnd*>(Frame().m_pLinearWnd); }
    CRefWnd* Reference() { return dynamic_cast<CRefWnd*>(Frame().m_pRefWnd); }
    void Command(UINT id)
    {
        // SendMessage returns once the command has been handled; pumping afterwards lets messages
        // it posted run before the next step.
        Frame().SendMessage(WM_COMMAND, id, 0);
        host.PumpMessages();
    }
    void Open(const std::wstring& path)
    {
        // OnFileOpen gets a copy, so the caller's path stays as it was for the next pass.
        std::wstring name = path;
        Frame().OnFileOpen(name);
        host.PumpMessages();
    }
    // A fresh project of the mode.
    void NewProject()
    {
        Frame().OnFileNew();
        host.PumpMessages();
    }

private:
    // Declared before home, host and app because members are initialised in that order and home is
    // bound to *m_seeded. Destruction runs the other way, so the folder is removed only after the
    // application and the host are gone.
    std::unique_ptr<SeededHome> m_seeded;

public:
    SeededHome& home;
    CHeadlessHost host;
    CQuillmarApp app;
};


constexpr UINT kSaveAs = 57604;
constexpr UINT kCsvLines = 32882;
constexpr UINT kXmlLines = 32986;

// Gives the index of the first item whose text is exactly equal, or -1 if there is none or the
// control is not a combo box. Spaces count: the ranges below are written with two, as in "JTA
// 1600 A".
int ItemOf(CWnd& d, int id, const std::wstring& text)
{
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
    for (int i = 0; combo && i < combo->GetCount(); ++i)
        if (combo->GetLBText(i) == text)
            return i;
    return -1;
}

// A control that does not exist counts as not shown, so callers may ask for fields that a page
// lacks.
bool Shown(CWnd& d, int id)
{
    return d.GetDlgItem(id) && d.GetDlgItem(id)->IsWindowVisible();
}

void AddLinearLine(CLinearDlg& form, int family, const wchar_t* rating, const wchar_t* range)
{
    form.SelectNode(CLinearFormModel::FamilyNode(family));
    CHeadlessUser::ClickDlgItem(form, CLinearDlg::IDC_NODE_BUTTON);
    CHeadlessUser::TypeDlgItem(form, CLinearDlg::IDC_RATING, rating);
    // The index is looked up only after the rating has been typed, so it refers to the list as it
    // stands at that moment.
    CHeadlessUser::SelectItem(*form.GetDlgItem(CLinearDlg::IDC_RANGE), ItemOf(form, CLinearDlg::IDC_RANGE, range));
    CHeadlessUser::ClickDlgItem(form, CLinearDlg::IDC_NEXT);
    // The total length, or the length with tap-offs; a rising main's floors.
    CHeadlessUser::TypeDlgItem(form, Shown(form, 1163) ? 1163 : 1180, L"100");
    // These two fields are filled only when the page shows the second of them; the other families
    // go on with the length alone.
    if (Shown(form, 1187)) {
        CHeadlessUser::TypeDlgItem(form, 1167, L"8");
        CHeadlessUser::TypeDlgItem(form, 1187, L"3");
    }
    CHeadlessUser::ClickDlgItem(form, CLinearDlg::IDC_NEXT2);
    CHeadlessUser::ClickDlgItem(form, CLinearDlg::IDC_CLOSE_RESULTS);
}

// Adds exactly four lines, the number LinearFlow expects to find after opening the saved file.
void LinearLines(Program& program)
{
    CLinearDlg& form = program.Linear()->Form();
    AddLinearLine(form, 0, L"1600", L"JTA  1600 A");
    AddLinearLine(form, 1, L"1000", L"JTA  1000 A");
    AddLinearLine(form, 2, L"63", L"JNA  63 A");
    AddLinearLine(form, 3, L"25", L"JBA  25 A");
}

// Unlike in the linear helper, rating is a position in the combo box and not a current: 2 picks
// the third item. The units text is kept as a pointer by the dialog handler, so it has to outlive
// the call that opens the dialog; the callers pass literals.
void AddRefLine(Program& program, int family, int kind, int rating, const wchar_t* length, const wchar_t* units)
{
    CRefDlg& form = program.Reference()->Form();
    form.TreeAction(CRefFormModel::KindNode(family, kind));
    CHeadlessUser::SelectItem(*form.GetDlgItem(CRefDlg::IDC_RATING), rating);
    CHeadlessUser::TypeDlgItem(form, CRefDlg::IDC_LENGTH, length);
    CHeadlessUser::ClickDlgItem(form, CRefDlg::IDC_NEXT);
    // Registered before the click on 1200 below, so the handler is in place when the tap-off
    // dialog opens; the extra material dialog and 1227 follow the same pattern.
    program.host.OnModal(CRefTapOffGroupsDlg::IDD, [units](CDialog& d) {
        CHeadlessUser::TypeDlgItem(d, 1233, units);
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    CHeadlessUser::ClickDlgItem(form, 1200);
    program.host.OnModal(CExtraMaterialDlg::IDD, [](CDialog& d) {
        CHeadlessUser::TypeDlgItem(d, CExtraMaterialDlg::kEdits[0], L"2");
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    CHeadlessUser::ClickDlgItem(form, 1227);
    CHeadlessUser::ClickDlgItem(form, CRefDlg::IDC_NEXT2);
    CHeadlessUser::ClickDlgItem(form, CRefDlg::IDC_CLOSE_RESULTS);
}

// Adds the two lines ReferenceFlow checks for, then shows the root's third tab, so that the work
// of that page is part of the time.
void RefLines(Program& program)
{
    AddRefLine(program, 2, kRefKindJNA, 2, L"20", L"4");
    AddRefLine(program, 3, kRefKindJBA, 1, L"60", L"10");
    CRefDlg& form = program.Reference()->Form();
    form.SelectNode(CRefFormModel::kNodeRoot);
    form.SelectTab(2);
}

// --- linear ------------------------------------------------------------------------------

void LinearFlow(benchmark::State& state)
{
    Program program(CNewDocKindDlg::kLinear);
    const std::wstring path = program.home.File("pricing.lin");
    for (auto _ : state) {
        // Each pass ends with the saved project open. Without a fresh one here the second pass
        // would add its four lines to those and the count check would find eight.
        program.NewProject();
        LinearLines(program);
        program.host.Prompts().AnswerFileDialog(path);
        program.Command(kSaveAs);
        program.Open(path);
        // Fetched again after the open instead of being kept from before it, since opening a
        // project may replace the window.
        CLinearWnd* wnd = program.Linear();
        if (!wnd || wnd->Form().Model().LineCount() != 4) {
            state.SkipWithError("the project did not come back");
            break;
        }
        wnd->Form().SelectNode(CLinearFormModel::kNodeRoot);
        wnd->WriteExportData(program.home.DataDir() + L"XlExport.txt", false);
    }
}
BENCHMARK(LinearFlow)->Unit(benchmark::kMillisecond);

void LinearLinesOnly(benchmark::State& state)
{
    Program program(CNewDocKindDlg::kLinear);
    for (auto _ : state) {
        program.NewProject();
        LinearLines(program);
        benchmark::DoNotOptimize(program.Linear()->Form().Model().LineCount());
    }
}
BENCHMARK(LinearLinesOnly)->Unit(benchmark::kMillisecond);

void LinearSaveAndOpen(benchmark::State& state)
{
    Program program(CNewDocKindDlg::kLinear);
    // The lines are entered once, outside the clock. The first pass saves them as entered, and
    // each later pass saves the project that the pass before it opened.
    LinearLines(program);
    const std::wstring path = program.home.File("pricing.lin");
    for (auto _ : state) {
        program.host.Prompts().AnswerFileDialog(path);
        program.Command(kSaveAs);
        program.Open(path);
    }
}
BENCHMARK(LinearSaveAndOpen)->Unit(benchmark::kMillisecond);

// --- reference ---------------------------------------------------------------------------

void ReferenceFlow(benchmark::State& state)
{
    Program program(CNewDocKindDlg::kReference);
    const std::wstring path = program.home.File("pricing.ref");
    for (auto _ : state) {
        program.NewProject();
        RefLines(program);
        program.host.Prompts().AnswerFileDialog(path);
        program.Command(kSaveAs);
        program.Open(path);
        CRefWnd* wnd = program.Reference();
        if (!wnd || wnd->Form().Model().LineCount() != 2) {
            state.SkipWithError("the project did not come back");
            break;
        }
        wnd->Form().SelectNode(CRefFormModel::kNodeRoot);
        // Each answer is set just before its command, so the CSV and XML exports go to separate
        // files.
        program.host.Prompts().AnswerFileDialog(program.home.File("reference.csv"));
        program.Command(kCsvLines);
        program.host.Prompts().AnswerFileDialog(program.home.File("reference.xml"));
        program.Command(kXmlLines);
    }
}
BENCHMARK(ReferenceFlow)->Unit(benchmark::kMillisecond);

void ReferenceLinesOnly(benchmark::State& state)
{
    Program program(CNewDocKindDlg::kReference);
    for (auto _ : state) {
        program.NewProject();
        RefLines(program);
        benchmark::DoNotOptimize(program.Reference()->Form().Model().LineCount());
    }
}
BENCHMARK(ReferenceLinesOnly)->Unit(benchmark::kMillisecond);

void ReferenceSaveAndOpen(benchmark::State& state)
{
    Program program(CNewDocKindDlg::kReference);
    // Entered before the loop, so the time covers only saving and opening.
    RefLines(program);
    const std::wstring path = program.home.File("pricing.ref");
    for (auto _ : state) {
        program.host.Prompts().AnswerFileDialog(path);
        program.Command(kSaveAs);
        program.Open(path);
    }
}
BENCHMARK(ReferenceSaveAndOpen)->Unit(benchmark::kMillisecond);

// --- start-up ------------------------------------------------------------------------------

// The start-up alone: the data folder is seeded, as the installer does,
// before the clock runs, and the program is closed once it has stopped.
void StartInPricing(benchmark::State& state)
{
    // Argument 0 starts the linear mode and any other value the reference mode; the registration
    // uses 0 and 1.
    const int kind = state.range(0) == 0 ? CNewDocKindDlg::kLinear : CNewDocKindDlg::kReference;
    for (auto _ : state) {
        state.PauseTiming();
        auto seeded = std::make_unique<SeededHome>();
        state.ResumeTiming();
        auto program = std::make_unique<Program>(kind, std::move(seeded));
        benchmark::DoNotOptimize(program->Frame().GetMode());
        state.PauseTiming();
        // The program is ended here, with the clock stopped. Left to the end of the loop body,
        // closing it and removing its folder would fall after ResumeTiming and be counted. It also
        // means the old program is gone before the next SeededHome changes the environment
        // variables.
        program.reset();
        state.ResumeTiming();
    }
}
// A few starts each: the seeding outside the clock takes far longer.
BENCHMARK(StartInPricing)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
