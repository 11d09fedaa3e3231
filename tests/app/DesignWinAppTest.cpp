// The design services that the framework application answers: how many
// documents are open (a new document's project number counts on from them)
// and the question to save, asked over the main window under the program's
// name.

#include "app/CDesignWinApp.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CDocTemplate.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/framework/WindowStyles.h"
#include "platform/headless/CHeadlessHost.h"

#include "support/DesignTestApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using qlm::test::CDesignTestApp;

constexpr UINT kDesignDocTemplate = 129;

// The host is declared first, so it exists before the application is built and outlives it.
struct DesignWinApp : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
};

TEST_F(DesignWinApp, ANewDocumentNumbersItsProjectAfterTheOpenOnes)
{
    EXPECT_EQ(app.GetOpenDocumentCount(), 0) << "no template yet";
    // The frame and view factories are left default-made, since the test asks the template for
    // documents alone.
    app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(kDesignDocTemplate, CreateObjectOf<CPavinDoc>(),
                                                           CFrameFactory(), CViewFactory()));
    CDocTemplate* docTemplate = app.GetDocManager()->GetTemplate(0);
    ASSERT_NE(docTemplate->CreateNewDocument(), nullptr);
    ASSERT_NE(docTemplate->CreateNewDocument(), nullptr);
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);

    app.m_settings[{L"User", L"NumAff"}] = L"40";
    // The stored 40, the two open documents and one more make 43. The temporary document is made
    // outside the template, so it does not raise the count itself.
    EXPECT_EQ(*CPavinDoc().GetDocProp(L"NumAff"), L"43");
}

TEST_F(DesignWinApp, TheSaveQuestionComesOverTheMainWindowUnderTheProgramsName)
{
    CFrameWnd main;
    main.CreateFrame(L"Quillmar", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr);
    app.m_pMainWnd = &main;
    // The answer has to be queued before the question, which returns only once it has one.
    host.Prompts().AnswerMessageBox(IDNO);
    EXPECT_EQ(app.AskToSaveChanges(L"Save the changes to Plan?"), IDNO);
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    const CMessageBoxRequest& asked = host.Prompts().MessageBoxes().back();
    EXPECT_EQ(asked.text, L"Save the changes to Plan?");
    EXPECT_EQ(asked.caption, L"Quillmar");
    EXPECT_EQ(asked.owner, &main);
    // The mask ignores other style bits but requires all of these: 0x03 for the buttons and 0x30
    // for the icon, together 0x33.
    EXPECT_EQ(asked.type & (MB_YESNOCANCEL | MB_ICONWARNING), static_cast<UINT>(MB_YESNOCANCEL | MB_ICONWARNING));
    // The application belongs to the fixture and outlives this local window, so the pointer is
    // taken back before the window goes.
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

} // namespace
