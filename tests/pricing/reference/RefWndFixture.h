#pragma once
// The reference pricing window on the headless host: a main frame in mode 4
// over a temporary data folder and the built sample catalogue.

#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/headless/CHeadlessHost.h"
#include "pricing/reference/CRefWnd.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace qlm::test {

// A main frame that chooses reference pricing for a new document and can
// make its reference windows through a test factory.
class CChoosingFrame : public CMainFrame {
public:
    std::function<std::unique_ptr<CPricingWnd>()> m_makeRefWnd;

protected:
    int ChooseNewDocKind() override { return 20; }
    std::unique_ptr<CPricingWnd> NewRefWnd() override { return m_makeRefWnd ? m_makeRefWnd() : CMainFrame::NewRefWnd(); }
};

class RefWndFixture : public ::testing::Test {
protected:
    RefWndFixture()
    {
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strProfileName = app.Path();
        app.m_strMyDocuments = dir.Folder();
        app.m_strAppDir = dir.Folder();
        app.m_strDataDir = dir.Folder();
        app.m_strDbfDir = qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/");
        app.m_strPartnumDir = qlm::FromUtf8(qlm::test::ShareDir() + "/BD/");
        // The sample installation's configuration, as an installer seeds it.
        std::filesystem::copy_file(qlm::test::ShareDir() + "/ref_conf.cfg", dir.Path() / "ref_conf.cfg");
    }
    ~RefWndFixture() override
    {
        if (frame && frame->HasWindow())
            frame->DestroyWindow();
    }

    CRefWnd& Reference()
    {
        if (!frame) {
            auto made = std::make_unique<CChoosingFrame>();
            frame = made.get();
            EXPECT_TRUE(frame->LoadFrame(CMainFrame::IDR_MAINFRAME));
            frame->OwnSelf(std::move(made));
            app.m_pMainWnd = frame;
            frame->EnterIdleMode();
        }
        frame->OnFileNew();
        EXPECT_EQ(frame->GetMode(), CMainFrame::kModeRef);
        auto* wnd = dynamic_cast<CRefWnd*>(frame->m_pRefWnd);
        EXPECT_NE(wnd, nullptr);
        return *wnd;
    }
    std::vector<int> ChildNodes(CTreeCtrl& tree, HTREEITEM parent)
    {
        std::vector<int> nodes;
        for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
            nodes.push_back(static_cast<int>(static_cast<std::intptr_t>(tree.GetItemData(item))));
        return nodes;
    }
    CHeadlessHost host;
    qlm::test::TempDir dir;
    CQuillmarApp app;
    CChoosingFrame* frame = nullptr;
};

} // namespace qlm::test
