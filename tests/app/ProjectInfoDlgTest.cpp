/*
 * Runs the project information dialog on a real document and checks which edits reach the
 * properties, the unit system and the modified flag. Run hands the host a callback and opens the
 * dialog modally; the callback then plays the user and ends the dialog with OK or Cancel. The
 * tests compare the document before and after. Answers for file dialogs have to be queued before
 * the dialog opens, because the import and export buttons ask for them while it runs.
 */
#include "services/CDimUnitEntry.h"
#include "app/CProjectInfoDlg.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CComboBox.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace qlm::test;

struct ProjectInfoFixture : testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    CPavinDoc doc;
    DesignViews views;
    TempDir dir;

    ProjectInfoFixture()
    {
        views.Attach(doc);
        CDimUnitEntry metric;
        metric.m_strIdd = L"0";
        metric.m_strLabel = L"Metric";
        CDimUnitEntry imperial;
        imperial.m_strIdd = L"2";
        imperial.m_strLabel = L"Imperial";
        // The position in the list and the unit's id differ: position 1 is the entry with id 2.
        // The tests rely on this to tell the two apart.
        app.m_units = {metric, imperial};
        doc.GetDocProps().SetProp(L"Name", L"Hall 4");
        doc.GetDocProps().SetProp(L"Client", L"Ardent");
        doc.GetDocProps().SetProp(L"NumAff", L"F-118");
        // Filling in the properties is part of the setup, so the flag is cleared to make later
        // changes visible.
        doc.SetModifiedFlag(false);
    }

    // Runs the dialog on the document; `user` acts while it is open.
    int Run(const std::function<void(CDialog&)>& user, bool withDoc = true)
    {
        // The callback must be in place before DoModal, which does not return until the dialog has
        // been ended.
        host.OnNextModal(user);
        CProjectInfoDlg dialog;
        // Without a document the dialog works on the properties alone, as in a pricing window.
        dialog.m_pDoc = withDoc ? &doc : nullptr;
        dialog.m_pProps = &doc.GetDocProps();
        return dialog.DoModal();
    }
    std::wstring Prop(const wchar_t* key) const
    {
        // A missing property gives a null pointer. The marker keeps it apart from a property that
        // exists but is empty.
        const std::wstring* value = doc.GetDocProp(key);
        return value ? *value : L"<none>";
    }
};

TEST_F(ProjectInfoFixture, OnlyOkStoresAndEveryChangeMarksTheDocumentModified)
{
    struct Case {
        int control;
        const wchar_t* key;
        const wchar_t* text;
        bool ok;
    };
    const Case cases[] = {
        {CProjectInfoDlg::IDC_NAME, L"Name", L"Hall 5", true},
        // A customer edit now marks the document modified too.
        {CProjectInfoDlg::IDC_CLIENT, L"Client", L"Borel", true},
        {CProjectInfoDlg::IDC_DEVIS_DATE, L"DevisDate", L"12/01/2027", true},
        // An emptied field removes its property.
        {CProjectInfoDlg::IDC_NUMAFF, L"NumAff", L"", true},
        {CProjectInfoDlg::IDC_NAME, L"Name", L"Not kept", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.control);
        doc.SetModifiedFlag(false);
        // The cases share one document, so the values carry over: for the cancelled case this is
        // "Hall 5", stored by the first case.
        const std::wstring before = Prop(c.key);
        const int result = Run([&c](CDialog& dialog) {
            CHeadlessUser::TypeDlgItem(dialog, c.control, c.text);
            CHeadlessUser::ClickDlgItem(dialog, c.ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(result, c.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(doc.IsModified(), c.ok);
        // Cancel keeps the old value, OK with text stores the text, and OK with an emptied field
        // leaves no property.
        const std::wstring expected = !c.ok ? before : *c.text ? std::wstring(c.text) : L"<none>";
        EXPECT_EQ(Prop(c.key), expected);
    }
    // OK without a change leaves the document as it was.
    doc.SetModifiedFlag(false);
    Run([](CDialog& dialog) { CHeadlessUser::ClickDlgItem(dialog, IDOK); });
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProjectInfoFixture, TheUnitListChoosesTheUnitSystemAndAMissingUnitKeepsIt)
{
    // GetCurSel gives -1 or a position, so a -2 that is still here afterwards would mean that the
    // callback never ran.
    int shown = -2;
    Run([&shown](CDialog& dialog) {
        shown = dynamic_cast<CComboBox&>(*dialog.GetDlgItem(CProjectInfoDlg::IDC_UNIT)).GetCurSel();
        CHeadlessUser::SelectItem(*dialog.GetDlgItem(CProjectInfoDlg::IDC_UNIT), 1);
        CHeadlessUser::ClickDlgItem(dialog, IDOK);
    });
    EXPECT_EQ(shown, -1); // the document has the built-in metric system (-1)
    // The id of the chosen entry is stored, not its position 1.
    EXPECT_EQ(doc.GetUnitSystemId(), 2);
    EXPECT_TRUE(doc.IsModified());

    // A table without the document's unit shows no choice; OK keeps the unit.
    app.m_units.pop_back();
    // The first run set the flag; without clearing it the last check could not show that this OK
    // changes nothing.
    doc.SetModifiedFlag(false);
    Run([&shown](CDialog& dialog) {
        shown = dynamic_cast<CComboBox&>(*dialog.GetDlgItem(CProjectInfoDlg::IDC_UNIT)).GetCurSel();
        CHeadlessUser::ClickDlgItem(dialog, IDOK);
    });
    EXPECT_EQ(shown, -1);
    EXPECT_EQ(doc.GetUnitSystemId(), 2);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ProjectInfoFixture, APricingWindowHasNoUnitListAndTheHiddenReaderFillsItsMembers)
{
    bool unitShown = true;
    const int unitBefore = doc.GetUnitSystemId();
    Run(
        [&unitShown](CDialog& dialog) {
            // The list and its label are both looked at, so neither may remain visible alone.
            unitShown = dialog.GetDlgItem(CProjectInfoDlg::IDC_UNIT)->IsWindowVisible() ||
                        dialog.GetDlgItem(CProjectInfoDlg::IDC_UNIT_LABEL)->IsWindowVisible();
            CHeadlessUser::ClickDlgItem(dialog, IDOK);
        },
        false);
    EXPECT_FALSE(unitShown);
    EXPECT_EQ(doc.GetUnitSystemId(), unitBefore);

    CDocProps props;
    props.SetProp(L"Name", L"Depot");
    props.SetProp(L"Ville", L"Lyon");
    CProjectInfoDlg reader;
    reader.m_pProps = &props;
    // The properties must be set before Create, since the members are filled while the window is
    // being made; it is never shown.
    ASSERT_TRUE(reader.Create(CProjectInfoDlg::IDD));
    EXPECT_FALSE(reader.IsWindowVisible());
    EXPECT_EQ(reader.m_strName, L"Depot");
    EXPECT_EQ(reader.m_strVille, L"Lyon");
    // A property that does not exist gives an empty member.
    EXPECT_EQ(reader.m_strFax, L"");
    reader.DestroyWindow();
    // Destroying the window without OK writes nothing back: still the two properties set above,
    // and no empty ones added for the other fields.
    EXPECT_EQ(props.GetPropCount(), 2);
}

TEST_F(ProjectInfoFixture, CustomerFilesReplaceOnlyTheCustomerFieldsAndWriteThemBack)
{
    // The section comes after a line that is no entry and after another section. It has no
    // address, fax or discount, and its city is longer than the dialog accepts.
    dir.WriteBytes(L"in.t0p", "garbage line\r\n[Other]\r\nX=1\r\n[Customer]\r\nCLI_NAME=Borel\r\n"
                              "CLI_COMPANY=Borel SA\r\nCLI_ZIP=69001\r\nCLI_CITY=" +
                                  std::string(600, 'L') + "\r\nCLI_PH=04 00\r\n");
    dir.WriteBytes(L"out.t0p", "[Keep]\r\nA=b\r\n");
    const std::wstring in = dir.File(L"in.t0p");
    const std::wstring outPath = dir.File(L"out.t0p");
    // The answers are used in the order in which they are queued: the import asks first, the
    // export second.
    host.Prompts().AnswerFileDialog(in);
    host.Prompts().AnswerFileDialog(outPath);
    std::wstring name, address;
    Run([&](CDialog& dialog) {
        CHeadlessUser::TypeDlgItem(dialog, CProjectInfoDlg::IDC_NAME, L"Typed");
        CHeadlessUser::TypeDlgItem(dialog, CProjectInfoDlg::IDC_ADRESSE, L"old street");
        CHeadlessUser::ClickDlgItem(dialog, CProjectInfoDlg::IDC_IMPORT);
        name = dialog.GetDlgItemText(CProjectInfoDlg::IDC_NAME);
        address = dialog.GetDlgItemText(CProjectInfoDlg::IDC_ADRESSE);
        CHeadlessUser::ClickDlgItem(dialog, CProjectInfoDlg::IDC_EXPORT);
        CHeadlessUser::ClickDlgItem(dialog, IDOK);
    });
    EXPECT_EQ(name, L"Typed");
    // The file has no address, so the typed street is emptied and not kept, while the project name
    // is no customer field and stays.
    EXPECT_EQ(address, L"");
    EXPECT_EQ(Prop(L"Client"), L"Borel");
    // 600 letters are cut to 499.
    EXPECT_EQ(Prop(L"Ville"), std::wstring(499, L'L'));
    // The other section of the target file stays and the customer section is added after it. Empty
    // fields are written too, and a discount that was never given is written as 0.
    EXPECT_EQ(dir.ReadBytes(L"out.t0p"), "[Keep]\r\nA=b\r\n[Customer]\r\nCLI_NAME=Borel\r\nCLI_COMPANY=Borel SA\r\n"
                                "CLI_ADDRESS=\r\nCLI_ZIP=69001\r\nCLI_CITY=" +
                                    std::string(499, 'L') + "\r\nCLI_PH=04 00\r\nCLI_FAX=\r\nCLI_DISCOUNT=0\r\n");

    // A file without the section empties the customer fields.
    dir.WriteBytes(L"bare.t0p", "[Other]\nX=1\n");
    host.Prompts().AnswerFileDialog(dir.File(L"bare.t0p"));
    Run([](CDialog& dialog) {
        CHeadlessUser::ClickDlgItem(dialog, CProjectInfoDlg::IDC_IMPORT);
        CHeadlessUser::ClickDlgItem(dialog, IDOK);
    });
    EXPECT_EQ(Prop(L"Client"), L"<none>");
    // The name was stored by the first run and belongs to the project, so the import leaves it
    // alone.
    EXPECT_EQ(Prop(L"Name"), L"Typed");
}

} // namespace
