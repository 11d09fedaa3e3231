#pragma once
// The whole program on the headless host over a data folder seeded from the
// sample catalogue, started as a user starts it and left in one of the two
// pricing modes, with what a pricing flow needs around it: the folder of the
// files a person looks at, the message boxes answered and recorded, the
// spreadsheet helper waited for and the independent readers run.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "app/CSheetPrinter.h"
#include "platform/base/Utf16.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/profile/CProfileFile.h"

#include "support/DataHome.h"
#include "support/ProgramOutput.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qlm::test {

inline std::filesystem::path PricingArtifacts()
{
    const std::filesystem::path dir = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "e2e";
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string PricingFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline constexpr const char* kPricingPython = "/usr/bin/python3";

class PricingFlowFixture : public ::testing::Test {
protected:
    PricingFlowFixture()
    {
        app.SetProgramPath(CDataHome::ProgramPath());
        // No hint panels over the forms: the flow is the user's second day.
        CProfileFile settings(home.SettingsFile());
        for (const wchar_t* section : {L"Linear", L"Ref"}) {
            settings.WriteString(section, L"Hlp", L"1");
            settings.WriteString(section, L"Hlp2", L"1");
        }
        host.Prompts().SetMessageBoxHandler([this](const CMessageBoxRequest& request) {
            asked.push_back(request.text);
            const UINT buttons = request.type & 0xF;
            if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
                return yes ? IDYES : IDNO;
            return IDOK;
        });
    }
    ~PricingFlowFixture() override
    {
        WaitForHelper();
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
    }

    // The start-up's choice of new work answered with a pricing kind.
    void Start(int kind)
    {
        host.OnModal(CNewDocKindDlg::IDD, [kind](CDialog& d) { d.EndDialog(kind); });
        ASSERT_TRUE(app.InitInstance());
        host.PumpMessages();
        ASSERT_NE(Frame(), nullptr);
    }
    CMainFrame* Frame() { return app.GetMainFrame(); }
    // A command as the menu or tool bar sends it to the main window.
    void Command(UINT id)
    {
        Frame()->SendMessage(WM_COMMAND, id, 0);
        host.PumpMessages();
    }
    void WaitForHelper()
    {
        for (int i = 0; i < 3000 && CSheetPrinter::Program().IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        host.PumpMessages();
    }
    // The messages shown since the last call.
    std::vector<std::wstring> TakeMessages()
    {
        std::vector<std::wstring> messages;
        messages.swap(asked);
        return messages;
    }
    static bool HasPython() { return std::filesystem::exists(kPricingPython); }
    // Runs a Python script over a file; its output, or nothing when it failed.
    static std::optional<std::string> Python(const std::string& script, const std::filesystem::path& file)
    {
        return ProgramOutput({kPricingPython, "-c", script, file.string()});
    }

    CDataHome home;
    CHeadlessHost host;
    CQuillmarApp app;
    std::vector<std::wstring> asked;
    bool yes = true;
};

} // namespace qlm::test
