// The Options sheet's pages on the headless host: filled from the settings
// file, written back after OK (every key in its text form, and the
// application's fields), nothing after Cancel, and the pages' own rules.
#include "app/COptionPages.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CCdxTagDef.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/CPropertySheet.h"
#include "platform/core/FrameworkText.h"
#include "platform/framework/SystemSettings.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "platform/headless/CRecordingDC.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = CRecordedPrimitive::Kind;

// Each test works on a settings file and an article table in its own temporary folder. Set and Get
// go through the application to that file, and Show runs the real modal sheet while the test's
// function acts as the user inside it.
struct OptionPages : testing::Test {
    CHeadlessHost host;
    qlm::test::TempDir dir;
    CQuillmarApp app;

    OptionPages()
    {
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strPartnumDir = dir.Folder();
        app.m_strMyDocuments = app.m_strProjectsDir = L"/home/user/Projects/";
        // Differs from the 033 that the tests store, so that a change of the stored language can
        // be told from a change in the running program.
        app.m_strLanguageId = L"044";
        // The order matters: the tests pick languages by their place, 1 being 033 and 2 being 999,
        // the one without a flag.
        app.m_arrLanguages = {{L"044--0", L"English"}, {L"033--0", L"Fran\u00e7ais"}, {L"999--0", L"Nowhere"}};
        // Names by device number. The colours page shows them in an order of its own and turns the
        // one Straight into four numbered entries.
        app.m_arrDevices = {{L"8", L"Special"},      {L"1", L"Straight"}, {L"32", L"Joint"}, {L"64", L"System joint"},
                            {L"7", L"Pass-through"}, {L"0", L"End"},      {L"99", L"Unknown"}};
        // Catalogue 1 has both names, catalogue 7 has an empty second one, and catalogue 9 has no
        // row, which the catalogue test relies on.
        WriteArticles({{"PRICE_LIST_1", "General", "General alt"}, {"PRICE_LIST_7", "Seventh", ""}});
    }

    // Returns void because ASSERT_TRUE needs it. A failure leaves just this function and the
    // constructor goes on, but Google Test then skips the test's body.
    void WriteArticles(const std::vector<std::vector<std::string>>& rows)
    {
        qlm::CCdxTagDef tag;
        tag.name = "TAG_REF";
        tag.expression = "REFERENCE";
        tag.unique = true;
        ASSERT_TRUE(qlm::test::WriteTable(dir.File(L"ARTICLE.DBU"),
                                          {"REFERENCE:C:22", "DESIGN_1:C:60", "DESIGN_2:C:60"}, rows, {tag}));
    }
    void Set(const wchar_t* section, const wchar_t* key, const wchar_t* value) { app.WriteSetting(section, key, value); }
    // The default "(none)" tells a key that was not written from one written as empty text, such
    // as User/Phone.
    std::wstring Get(const wchar_t* section, const wchar_t* key) { return app.GetSetting(section, key, L"(none)"); }

    // Shows the design frame's sheet; act runs while it is open.
    int Show(COptionPages& pages, const std::function<void(CPropertySheet&)>& act)
    {
        // Registered before ShowIn, which does not return until the sheet has closed. The cast
        // holds because the next modal dialog is the sheet; act is captured by reference and
        // outlives the call.
        host.OnNextModal([&](CDialog& dialog) { act(static_cast<CPropertySheet&>(dialog)); });
        CPropertySheet sheet(L"Options");
        sheet.m_dwFlags |= PSH_NOAPPLYNOW;
        return pages.ShowIn(sheet);
    }
    static void PressOk(CPropertySheet& sheet) { sheet.SendMessage(WM_COMMAND, IDOK); }
    // Shows a page of the open sheet.
    static CPropertyPage& Page(CPropertySheet& sheet, CPropertyPage& page)
    {
        // The sheet refuses when the page now shown may not be left, for example because of a
        // number out of range; the expectation reports that here rather than at a later control.
        EXPECT_TRUE(sheet.SetActivePage(&page));
        return page;
    }
    std::vector<std::wstring> MessageTexts() const
    {
        // Copies the texts in the order in which the boxes appeared. The const_cast is there to
        // call Prompts from a const method; nothing is changed.
        std::vector<std::wstring> texts;
        for (const auto& request : const_cast<CHeadlessHost&>(host).Prompts().MessageBoxes())
            texts.push_back(request.text);
        return texts;
    }
};

TEST_F(OptionPages, OkWithoutAChangeWritesEveryKeyInItsTextForm)
{
    Set(L"Language", L"ID", L"033");
    Set(L"User", L"Name", L"Ann");
    Set(L"User", L"Dept", L"Sales");
    Set(L"User", L"Email", L"ann@example.com");
    Set(L"Database", L"LANG_DESIGN", L"2");
    Set(L"Database", L"Packaging", L"1");
    Set(L"Zooms", L"In", L"0.1");
    Set(L"Moves", L"Up", L"0.35");
    Set(L"Design", L"BoxDebord", L"75");
    Set(L"Design", L"AffBW", L"1");
    Set(L"Label", L"DimensionFont", L"Courier,11,700,I");
    Set(L"Label", L"CartVisible", L"True");
    Set(L"Label", L"BusbarFlags", L"12");
    Set(L"Colors", L"Tapoff", L"1,2,3");
    // Loads the values stored above into the application's fields; without it, those fields would
    // not hold what Set has just put in the file.
    app.CAppSettings::Read();

    COptionPages pages(app, true, false);
    EXPECT_EQ(Show(pages, PressOk), IDOK);

    // Values in another form are normalised: LANG_DESIGN 2 becomes UK, and 0.35 passes through 35
    // percent to 0.350000. Keys not stored above appear with their defaults, such as Zooms/All
    // with 0.900000, and Phone and Fax as empty text.
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"Language/ID", L"033"},           {L"User/Name", L"Ann"},
        {L"User/Dept", L"Sales"},           {L"User/Phone", L""},
        {L"User/Fax", L""},                 {L"User/Email", L"ann@example.com"},
        {L"Database/LANG_DESIGN", L"UK"},   {L"Database/Packaging", L"1"},
        {L"Database/Projects", L"/home/user/Projects/"},
        {L"Zooms/All", L"0.900000"},        {L"Zooms/In", L"0.100000"},
        {L"Zooms/Out", L"0.100000"},        {L"Moves/Left", L"0.200000"},
        {L"Moves/Right", L"0.200000"},      {L"Moves/Down", L"0.200000"},
        {L"Moves/Up", L"0.350000"},         {L"Design/JointDebord", L"10"},
        {L"Design/RealJoint", L"1"},        {L"Design/BoxDebord", L"75"},
        {L"Design/ImpFrm", L"1"},           {L"Design/ImpBW", L"0"},
        {L"Design/AffBW", L"1"},            {L"Design/BackBuffer", L"1"},
        {L"Label/BranchVisible", L"True"},  {L"Label/BranchOpaque", L"False"},
        {L"Label/BranchFont", L"Arial,9,0"}, {L"Label/DimensionFont", L"Courier,11,700,I"},
        {L"Label/DimFontColor", L"0,0,255"}, {L"Label/PosOpaque", L"True"},
        {L"Label/BomVisible", L"False"},    {L"Label/RunBkGrd", L"255,255,255"},
        {L"Label/BusbarFlags", L"12"},      {L"Label/CartVisible", L"True"},
        {L"Label/CartOpaque", L"True"},     {L"Label/CartFont", L"Arial,9,0"},
        {L"Colors/SystemJoint", L"0,178,0"}, {L"Colors/Special", L"192,192,192"},
        {L"Colors/Tapoff", L"1,2,3"},       {L"Colors/FireBarrier", L"64,64,64"},
        {L"Colors/Support", L"255,64,64"},  {L"Colors/UnKnown", L"255,0,0"},
    };
    for (const auto& [path, value] : expected) {
        const std::wstring where = path;
        // Splits at the first slash: "User/Name" gives section "User" and key "Name".
        const std::size_t slash = where.find(L'/');
        EXPECT_EQ(Get(where.substr(0, slash).c_str(), where.substr(slash + 1).c_str()), value)
            << qlm::ToUtf8(where);
    }
    // The text kinds of the labels not shown (6, 7, 9) are not the page's.
    EXPECT_EQ(Get(L"Label", L"TextVisible"), L"(none)");
    EXPECT_EQ(app.m_strLanguageId, L"044") << "the running program keeps its language";
    EXPECT_FLOAT_EQ(static_cast<float>(app.m_fMove[CAppSettings::MoveUp]), 0.35f);
}

TEST_F(OptionPages, ChangesReachTheApplicationAfterOkAndNothingAfterCancel)
{
    app.CAppSettings::Read();
    // The whole file is kept as bytes, so that after Cancel a write to any key would show, not
    // just to the three changed below.
    const std::string before = dir.ReadBytes(L"QLM.INI");
    // The same script serves both runs. It returns a function that refers to pages, which must
    // therefore live until the sheet has closed. Item 1 of the languages is 033, and the typed 25
    // is a percentage, stored as 0.250000.
    auto change = [](COptionPages& pages) {
        return [&pages](CPropertySheet& sheet) {
            Page(sheet, pages.m_pageUser);
            CHeadlessUser::TypeDlgItem(pages.m_pageUser, CPageUser::IDC_NAME, L"Bob");
            Page(sheet, pages.m_pageRegl);
            CHeadlessUser::TypeDlgItem(pages.m_pageRegl, CPageRegl::IDC_ZOOM_IN, L"25");
            Page(sheet, pages.m_pageLangue);
            CHeadlessUser::SelectItem(*pages.m_pageLangue.GetDlgItem(CPageLangue::IDC_LANGUAGES), 1);
        };
    };
    {
        // In a block of its own, so that the cancelled pages are gone and the second run starts
        // from the settings and not from what was typed here.
        COptionPages pages(app, true, false);
        EXPECT_EQ(Show(pages,
                       [&](CPropertySheet& sheet) {
                           change(pages)(sheet);
                           sheet.SendMessage(WM_COMMAND, IDCANCEL);
                       }),
                  IDCANCEL);
        EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), before);
        EXPECT_EQ(app.m_strUserName, L"UnKnown");
    }
    COptionPages pages(app, true, false);
    EXPECT_EQ(Show(pages,
                   [&](CPropertySheet& sheet) {
                       change(pages)(sheet);
                       PressOk(sheet);
                   }),
              IDOK);
    EXPECT_EQ(app.m_strUserName, L"Bob");
    EXPECT_EQ(Get(L"User", L"Name"), L"Bob");
    EXPECT_FLOAT_EQ(static_cast<float>(app.m_fZoom[CAppSettings::ZoomIn]), 0.25f);
    EXPECT_EQ(Get(L"Zooms", L"In"), L"0.250000");
    EXPECT_EQ(Get(L"Language", L"ID"), L"033");
    EXPECT_EQ(app.m_strLanguageId, L"044");
}

TEST_F(OptionPages, StepsAreShownAsPercentagesAndMustLieBetweenOneAndTwoHundred)
{
    // Settings that do not make a usable step are held or defaulted before
    // they become whole percentages.
    EXPECT_EQ(COptionPages::ToPercent(0.1, 10), 10);
    EXPECT_EQ(COptionPages::ToPercent(0.2, 20), 20);
    // A finite step is held between 0 and 1000, and the second argument is returned just for
    // values that are not finite. 1e308 times 100 would overflow to infinity, yet 1000 is expected
    // and not 20, so the test for finiteness has to look at the step itself and not at the
    // product.
    EXPECT_EQ(COptionPages::ToPercent(1e308, 20), 1000);
    EXPECT_EQ(COptionPages::ToPercent(-3, 20), 0);
    EXPECT_EQ(COptionPages::ToPercent(std::numeric_limits<double>::quiet_NaN(), 20), 20);
    EXPECT_EQ(COptionPages::ToPercent(std::numeric_limits<double>::infinity(), 90), 90);

    Set(L"Zooms", L"In", L"0.1");
    // Shown as 1000, the upper hold, which lies outside the 1 to 200 the page accepts.
    Set(L"Moves", L"Left", L"1e308");
    app.CAppSettings::Read();
    COptionPages pages(app, true, false);
    std::wstring shownIn;
    std::wstring shownLeft;
    std::vector<bool> left;
    EXPECT_EQ(Show(pages,
                   [&](CPropertySheet& sheet) {
                       Page(sheet, pages.m_pageRegl);
                       shownIn = pages.m_pageRegl.GetDlgItemText(CPageRegl::IDC_ZOOM_IN);
                       shownLeft = pages.m_pageRegl.GetDlgItemText(CPageRegl::IDC_MOVE_LEFT);
                       // The 1000 is replaced first; otherwise this field would keep the page from
                       // being left and the tries below would say nothing about the zoom field.
                       CHeadlessUser::TypeDlgItem(pages.m_pageRegl, CPageRegl::IDC_MOVE_LEFT, L"20");
                       for (const wchar_t* typed : {L"0", L"201", L"abc", L"200"}) {
                           CHeadlessUser::TypeDlgItem(pages.m_pageRegl, CPageRegl::IDC_ZOOM_IN, typed);
                           // False when the page refuses to be left. After 0, 201 and abc the
                           // sheet stays on the page; after 200 it moves on, so the next line goes
                           // back.
                           left.push_back(sheet.SetActivePage(&pages.m_pageDir));
                           sheet.SetActivePage(&pages.m_pageRegl);
                       }
                       PressOk(sheet);
                   }),
              IDOK);
    EXPECT_EQ(shownIn, L"10");
    EXPECT_EQ(shownLeft, L"1000");
    EXPECT_EQ(left, (std::vector<bool>{false, false, false, true}));
    const std::wstring range = AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_INT_RANGE), {L"1", L"200"});
    // One message for each refusal, in the order typed: 0 and 201 are out of range, abc is no
    // number. 200 gives none, and neither does OK.
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{range, range, AfxLoadString(AFX_IDP_PARSE_INT)}));
    EXPECT_EQ(Get(L"Zooms", L"In"), L"2.000000");
}

TEST_F(OptionPages, TheDesignationLanguageIsReadByItsSixTextsAndWrittenAsOneOfThree)
{
    struct Case {
        const wchar_t* stored;
        int choice;
        const wchar_t* written;
    };
    // The comparison respects case: "uk" is as unknown as "X", and both fall back to the first
    // choice.
    const Case cases[] = {
        {L"LOCAL", 0, L"LOCAL"}, {L"1", 0, L"LOCAL"},  {L"UK", 1, L"UK"},   {L"2", 1, L"UK"},
        {L"OPTION", 2, L"OPTION"}, {L"3", 2, L"OPTION"}, {L"X", 0, L"LOCAL"}, {L"uk", 0, L"LOCAL"},
    };
    for (const Case& c : cases) {
        Set(L"Database", L"LANG_DESIGN", c.stored);
        // Built anew for each case after the key is stored, since the pages take their values from
        // the settings.
        COptionPages pages(app, false, true);
        int checked = 0;
        EXPECT_EQ(Show(pages,
                       [&](CPropertySheet& sheet) {
                           Page(sheet, pages.m_pageDesignLang);
                           // The three radio buttons have consecutive numbers, so choice 1 is
                           // button 1106.
                           checked = pages.m_pageDesignLang.GetCheckedRadioButton(1105, 1107);
                           PressOk(sheet);
                       }),
                  IDOK);
        EXPECT_EQ(checked, 1105 + c.choice) << qlm::ToUtf8(c.stored);
        EXPECT_EQ(Get(L"Database", L"LANG_DESIGN"), c.written) << qlm::ToUtf8(c.stored);
    }
}

TEST_F(OptionPages, ThePagesOfEachCaller)
{
    auto count = [this](bool design, bool designLanguage) {
        COptionPages pages(app, design, designLanguage);
        CPropertySheet sheet(L"Options");
        pages.AddPages(sheet);
        return sheet.GetPageCount();
    };
    // The design frame has five pages more than the basic four, the caller with the designation
    // language one more.
    EXPECT_EQ(count(true, false), 9);
    EXPECT_EQ(count(false, true), 5);
    EXPECT_EQ(count(false, false), 4);
}

TEST_F(OptionPages, DefaultColoursKeepTheTapoffColourAndRefuseTheHighlight)
{
    // Every colour starts with the same odd value, so that after Default the entry which still has
    // it is the one that was kept.
    app.m_clrElement.fill(RGB(1, 2, 3));
    COptionPages pages(app, true, false);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // Ten steps of red away from the highlight colour, near enough to be refused. It goes down
    // when red is above 245, because RGB keeps a byte for each part: 250 becomes 240, while 245
    // can still go up to 255.
    const COLORREF close = RGB(GetRValue(highlight) + (GetRValue(highlight) > 245 ? -10 : 10),
                               GetGValue(highlight), GetBValue(highlight));
    // The answers are used up in order: the first Choose click gets the colour too close to the
    // highlight, the second gets the one that is accepted.
    host.Prompts().AnswerColor(close);
    host.Prompts().AnswerColor(RGB(12, 34, 56));
    std::vector<std::wstring> texts;
    COLORREF sampleAfterRefusal = 0;
    EXPECT_EQ(Show(pages,
                   [&](CPropertySheet& sheet) {
                       CPageColors& page = pages.m_pageColors;
                       Page(sheet, page);
                       auto* list = dynamic_cast<CListBox*>(page.GetDlgItem(CPageColors::IDC_LIST));
                       for (int i = 0; i < CPageColors::kEntryCount; ++i)
                           texts.push_back(list->GetText(i));
                       CHeadlessUser::ClickDlgItem(page, CPageColors::IDC_DEFAULT);
                       // Entry 3 is Straight #3, as entry 0 is Special.
                       CHeadlessUser::SelectItem(*list, 3);
                       CHeadlessUser::ClickDlgItem(page, CPageColors::IDC_CHOOSE);
                       // Read between the two clicks, since the second one replaces the sample. It
                       // must still show the default that the Default button has just set.
                       sampleAfterRefusal = page.m_clrSample1;
                       CHeadlessUser::ClickDlgItem(page, CPageColors::IDC_CHOOSE);
                       PressOk(sheet);
                   }),
              IDOK);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Special", L"Straight #1", L"Straight #2", L"Straight #3",
                                                L"Straight #4", L"Joint", L"System joint", L"Pass-through", L"End",
                                                AfxLoadString(CPageColors::IDS_TAPOFF), L"Unknown"}));
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].text, AfxLoadString(CPageColors::IDS_TOO_CLOSE));
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].caption, AfxLoadString(CPageColors::IDS_TOO_CLOSE_CAPTION));
    EXPECT_EQ(sampleAfterRefusal, RGB(255, 255, 0)) << "the refused colour changed nothing";
    EXPECT_EQ(app.m_clrElement[CAppSettings::Straight3], RGB(12, 34, 56));
    EXPECT_EQ(app.m_clrElement[CAppSettings::Special], RGB(192, 192, 192));
    EXPECT_EQ(app.m_clrElement[CAppSettings::Tapoff], RGB(1, 2, 3));
    // Fire barrier and support have no entry in the list, but Default resets them all the same.
    EXPECT_EQ(app.m_clrElement[CAppSettings::FireBarrier], RGB(64, 64, 64));
    EXPECT_EQ(app.m_clrElement[CAppSettings::Support], RGB(255, 64, 64));
    EXPECT_EQ(Get(L"Colors", L"Straight3"), L"12,34,56");
}

TEST_F(OptionPages, LabelKindsKeepTheirChangesAcrossTheListAndDefaultResetsAllSeven)
{
    app.CAppSettings::Read();
    COptionPages pages(app, true, false);
    // Answers the click on the background button, which asks for a colour.
    host.Prompts().AnswerColor(RGB(9, 8, 7));
    int shownAgain = -1;
    int cartVisibleAfterDefault = -1;
    EXPECT_EQ(Show(pages,
                   [&](CPropertySheet& sheet) {
                       CPageEtiq& page = pages.m_pageEtiq;
                       Page(sheet, page);
                       CWnd& list = *page.GetDlgItem(CPageEtiq::IDC_KINDS);
                       // The page opens with kind 0 selected, and the click turns its default of
                       // visible off. Kind 6 starts hidden, so the same click there turns it on.
                       CHeadlessUser::ClickDlgItem(page, CPageEtiq::IDC_VISIBLE); // Branch: visible off
                       CHeadlessUser::SelectItem(list, 6);
                       CHeadlessUser::ClickDlgItem(page, CPageEtiq::IDC_VISIBLE); // Cart: visible on
                       CHeadlessUser::ClickDlgItem(page, CPageEtiq::IDC_BACKGROUND);
                       // Selecting another kind stores the edits of the one left and loads the one
                       // chosen, so the box read next comes from kind 0's own values.
                       CHeadlessUser::SelectItem(list, 0);
                       shownAgain = static_cast<int>(page.IsDlgButtonChecked(CPageEtiq::IDC_VISIBLE));
                       // Passes through the list once more without an edit, to show that merely
                       // selecting kinds does not mix up their values before OK writes them.
                       CHeadlessUser::SelectItem(list, 6);
                       CHeadlessUser::SelectItem(list, 0);
                       PressOk(sheet);
                   }),
              IDOK);
    EXPECT_EQ(shownAgain, 0);
    EXPECT_EQ(Get(L"Label", L"BranchVisible"), L"False");
    EXPECT_EQ(Get(L"Label", L"CartVisible"), L"True");
    EXPECT_EQ(Get(L"Label", L"CartBkGrd"), L"9,8,7");
    EXPECT_EQ(app.m_clrLabelBkGrd[CAppSettings::Cart], RGB(9, 8, 7));

    // New pages on the same application start from what the first OK left, so Default has real
    // changes to undo.
    COptionPages again(app, true, false);
    EXPECT_EQ(Show(again,
                   [&](CPropertySheet& sheet) {
                       Page(sheet, again.m_pageEtiq);
                       CHeadlessUser::ClickDlgItem(again.m_pageEtiq, CPageEtiq::IDC_DEFAULT);
                       // Taken before OK: Default changes the page's own values at once, and the
                       // settings follow when the sheet is accepted.
                       cartVisibleAfterDefault = again.m_pageEtiq.m_abVisible[6];
                       PressOk(sheet);
                   }),
              IDOK);
    EXPECT_EQ(cartVisibleAfterDefault, 0);
    EXPECT_EQ(Get(L"Label", L"BranchVisible"), L"True");
    EXPECT_EQ(Get(L"Label", L"CartBkGrd"), L"255,255,255");
    EXPECT_EQ(Get(L"Label", L"PositionFont"), L"Arial,8,0");
}

TEST_F(OptionPages, TheCataloguePageListsByJustOneCatAndStarsAClearedName)
{
    struct Case {
        const wchar_t* justOne;
        const wchar_t* current;
        std::vector<int> listed;
    };
    // JustOneCat counts only when it is exactly "yes"; "Yes" lists them all. Catalogues 2, 3 and 4
    // are then listed although the table has rows for 1 and 7 alone, while a single catalogue 9
    // gives an empty list.
    const Case cases[] = {
        {L"yes", L"7", {7}},
        {L"Yes", L"7", {1, 2, 3, 4, 7}},
        {L"yes", L"9", {}}, // catalogue 9 has no name
    };
    for (const Case& c : cases) {
        Set(L"Database", L"JustOneCat", c.justOne);
        Set(L"Database", L"CurrentCat", c.current);
        // The constructor alone reads the settings and the article table, so no sheet is needed
        // here.
        CPageHbaseCat page;
        // Entries from m_nCount on are not part of the list and are left out of the comparison.
        const std::vector<int> numbers(page.m_anCatalogue.begin(), page.m_anCatalogue.begin() + page.m_nCount);
        EXPECT_EQ(numbers, c.listed) << qlm::ToUtf8(c.justOne);
    }
    Set(L"Database", L"JustOneCat", L"yes");
    Set(L"Database", L"CurrentCat", L"7");
    EXPECT_EQ(CPageHbaseCat().m_astrName[0], L"Seventh");
    Set(L"Database", L"CurrentCat", L"9");

    // An empty list: both edits disabled.
    COptionPages empty(app, false, false);
    bool nameEnabled = true;
    bool altEnabled = true;
    Show(empty, [&](CPropertySheet& sheet) {
        Page(sheet, empty.m_pageCat);
        // Read while the sheet is open, since the controls belong to its window.
        nameEnabled = empty.m_pageCat.GetDlgItem(CPageHbaseCat::IDC_NAME)->IsWindowEnabled();
        altEnabled = empty.m_pageCat.GetDlgItem(CPageHbaseCat::IDC_ALT_NAME)->IsWindowEnabled();
        PressOk(sheet);
    });
    EXPECT_EQ(empty.m_pageCat.m_nSel, -1);
    EXPECT_FALSE(nameEnabled);
    EXPECT_FALSE(altEnabled);

    Set(L"Database", L"JustOneCat", L"no");
    COptionPages pages(app, false, false);
    std::wstring listed;
    Show(pages, [&](CPropertySheet& sheet) {
        CPageHbaseCat& page = pages.m_pageCat;
        Page(sheet, page);
        // A name of blanks counts as cleared. Moving the focus to the other edit makes the page
        // take the name over, so the list already shows the stars before OK.
        CHeadlessUser::TypeDlgItem(page, CPageHbaseCat::IDC_NAME, L"   ");
        CHeadlessUser::Focus(*page.GetDlgItem(CPageHbaseCat::IDC_ALT_NAME));
        listed = dynamic_cast<CListBox*>(page.GetDlgItem(CPageHbaseCat::IDC_LIST))->GetText(0);
        PressOk(sheet);
    });
    EXPECT_EQ(pages.m_pageCat.m_astrName[0], L"***");
    // The second name was not edited, yet it gets the stars as well: clearing the first name
    // clears both.
    EXPECT_EQ(pages.m_pageCat.m_astrAltName[0], L"***");
    EXPECT_EQ(listed, L"***");
    EXPECT_TRUE(pages.CatalogueNamesChanged());
    // Asked of the application and not of the page, to show that the change has reached the
    // catalogue's stored names.
    EXPECT_EQ(app.GetCatalogueName(1, false), L"***");
    EXPECT_EQ(app.GetCatalogueName(1, true), L"***");
    EXPECT_EQ(app.GetCatalogueName(7, false), L"Seventh") << "the other names stay";
}

TEST_F(OptionPages, LanguagesAreDrawnWithTheirFlagWhenTheyHaveOne)
{
    EXPECT_EQ(CPageLangue::FlagIndex(1), 0);
    EXPECT_EQ(CPageLangue::FlagIndex(44), 12);
    EXPECT_EQ(CPageLangue::FlagIndex(81), 25);
    EXPECT_EQ(CPageLangue::FlagIndex(999), -1);
    // A piece 20 wide and 14 high, the same size as the rectangle it is drawn to below, so the
    // flag is not stretched.
    EXPECT_EQ(CPageLangue::FlagSource(12), CRect(38, 26, 58, 40));
    EXPECT_EQ(CPageLangue::LanguageNumberText(L"033--0"), L"033");
    EXPECT_EQ(CPageLangue::LanguageNumberText(L"044"), L"044");

    COptionPages pages(app, false, false);
    std::vector<std::vector<CRecordedPrimitive>> drawn;
    int selected = -1;
    Show(pages, [&](CPropertySheet& sheet) {
        Page(sheet, pages.m_pageLangue);
        CPageLangue& page = pages.m_pageLangue;
        selected = dynamic_cast<CComboBox*>(page.GetDlgItem(CPageLangue::IDC_LANGUAGES))->GetCurSel();
        MEASUREITEMSTRUCT measure;
        page.SendMessage(WM_MEASUREITEM, CPageLangue::IDC_LANGUAGES, reinterpret_cast<LPARAM>(&measure));
        EXPECT_EQ(measure.itemHeight, 16u);
        // Item 0 has a flag and item 2 has none; each gets a fresh recording, copied out before
        // its DC is destroyed.
        for (int item : {0, 2}) {
            CRecordingDC dc;
            DRAWITEMSTRUCT draw;
            draw.CtlType = ODT_COMBOBOX;
            draw.CtlID = CPageLangue::IDC_LANGUAGES;
            draw.itemID = item;
            draw.itemAction = ODA_DRAWENTIRE;
            draw.pDC = &dc;
            // A row 16 high, as the page has just measured, and not at the top, so that a drawing
            // which ignored the row's position would show.
            draw.rcItem = CRect(0, 16, 150, 32);
            page.SendMessage(WM_DRAWITEM, CPageLangue::IDC_LANGUAGES, reinterpret_cast<LPARAM>(&draw));
            drawn.push_back(dc.Primitives());
        }
        PressOk(sheet);
    });
    EXPECT_EQ(selected, 1) << "[Language] ID, 033 when the settings have none";
    ASSERT_EQ(drawn.size(), 2u);
    // Picks the primitives of one kind, so the checks do not depend on what else the page draws,
    // such as a background.
    auto find = [](const std::vector<CRecordedPrimitive>& primitives, Kind kind) {
        std::vector<CRecordedPrimitive> found;
        for (const CRecordedPrimitive& p : primitives)
            if (p.kind == kind)
                found.push_back(p);
        return found;
    };
    const auto text = find(drawn[0], Kind::Text);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, L"English");
    EXPECT_EQ(text[0].points.at(0), CPoint(25, 16));
    const auto flag = find(drawn[0], Kind::Blit);
    ASSERT_EQ(flag.size(), 1u);
    // One pixel in from the row's corner at (0, 16), which centres 14 in a height of 16. It ends
    // at 21, and the text starts at 25, clear of the flag.
    EXPECT_EQ(flag[0].rect, CRect(1, 17, 21, 31));
    EXPECT_EQ(flag[0].sourceRect, CRect(38, 26, 58, 40));
    EXPECT_EQ(find(drawn[1], Kind::Text).at(0).text, L"Nowhere");
    EXPECT_TRUE(find(drawn[1], Kind::Blit).empty()) << "a language without a flag";
}

} // namespace
