#pragma once
// The linear pricing window on the headless host over the built sample
// catalogue and the sample configuration: a main frame that opens a linear
// window for a new document. Settings a test needs before the form reads
// them are written before the first call of Form().

#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/headless/CHeadlessHost.h"
#include "pricing/linear/CLinearWnd.h"
#include "pricing/linear/LinearConfigLoader.h"
#include "pricing/linear/LinearRanges.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class CLinearTestFrame : public CMainFrame {
protected:
    int ChooseNewDocKind() override { return 10; }
};

class LinearFormFixture : public ::testing::Test {
protected:
    LinearFormFixture()
    {
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strProfileName = app.Path();
        app.m_strMyDocuments = dir.Folder();
        app.m_strAppDir = dir.Folder();
        app.m_strDataDir = dir.Folder();
        app.m_strDbfDir = qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/");
        app.m_strPartnumDir = qlm::FromUtf8(qlm::test::ShareDir() + "/BD/");
        // No hint over the page.
        app.WriteSetting(L"Linear", L"Hlp", L"1");
        app.WriteSetting(L"Linear", L"Hlp2", L"1");
        std::filesystem::copy_file(qlm::test::TestSourceDir() + "/../data/lin_conf.cfg",
                                   dir.Path() / "lin_conf.cfg");
        g_bLinConfigFirstLoad = false;
    }
    ~LinearFormFixture() override
    {
        g_bLinConfigFirstLoad = true;
        if (frame && frame->HasWindow())
            frame->DestroyWindow();
    }
    CLinearWnd* Window()
    {
        if (!frame) {
            auto made = std::make_unique<CLinearTestFrame>();
            frame = made.get();
            EXPECT_TRUE(frame->LoadFrame(CMainFrame::IDR_MAINFRAME));
            frame->OwnSelf(std::move(made));
            app.m_pMainWnd = frame;
            frame->EnterIdleMode();
            frame->OnFileNew();
            wnd = dynamic_cast<CLinearWnd*>(frame->m_pLinearWnd);
            frame->ShowWindow(SW_SHOW);
            if (wnd)
                wnd->ShowWindow(SW_SHOW);
        }
        return wnd;
    }
    CLinearDlg& Form() { return Window()->Form(); }
    CLinearFormModel& Model() { return Form().Model(); }
    static bool Shown(CWnd& d, int id) { return d.GetDlgItem(id) && d.GetDlgItem(id)->IsWindowVisible(); }

    CHeadlessHost host;
    qlm::test::TempDir dir;
    CQuillmarApp app;
    CLinearTestFrame* frame = nullptr;
    CLinearWnd* wnd = nullptr;
};
