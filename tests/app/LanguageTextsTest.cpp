// The remark and range texts the application hands out from the language
// file: read once for a language and a folder, read again when either
// changes.
#include "app/CQuillmarApp.h"
#include "platform/headless/CHeadlessHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct LanguageTexts : testing::Test {
    CHeadlessHost host;
    qlm::test::TempDir first;
    qlm::test::TempDir second;
    CQuillmarApp app;

    LanguageTexts()
    {
        first.WriteBytes(L"QLM_044.TXT", "[MSG]\r\n30025=Joint kit\r\nS3=Short three\r\n");
        first.WriteBytes(L"QLM_033.TXT", "[MSG]\r\n30025=Kit de jonction\r\n");
        second.WriteBytes(L"QLM_044.TXT", "[MSG]\r\n30025=Other folder\r\n");
        app.m_strDbfDir = first.Folder();
        app.m_strLanguageId = L"044";
    }
};

TEST_F(LanguageTexts, AreReadOnceForTheLanguageAndTheFolder)
{
    EXPECT_EQ(app.GetLanguageText(L"30025"), L"Joint kit");
    EXPECT_EQ(app.GetLanguageText(L"32117"), L"Short three");
    EXPECT_EQ(app.GetLanguageText(L"30026"), L"");

    // A file changed under the running program is not read again...
    first.WriteBytes(L"QLM_044.TXT", "[MSG]\r\n30025=Changed\r\n");
    EXPECT_EQ(app.GetLanguageText(L"30025"), L"Joint kit");

    // ...until the language or the folder changes.
    app.m_strLanguageId = L"033";
    EXPECT_EQ(app.GetLanguageText(L"30025"), L"Kit de jonction");
    app.m_strLanguageId = L"044";
    EXPECT_EQ(app.GetLanguageText(L"30025"), L"Changed");
    app.m_strDbfDir = second.Folder();
    EXPECT_EQ(app.GetLanguageText(L"30025"), L"Other folder");
    app.m_strDbfDir = second.Folder() + L"missing/";
    EXPECT_EQ(app.GetLanguageText(L"30025"), L"");
}

} // namespace
