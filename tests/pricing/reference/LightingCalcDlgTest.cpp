// The lighting calculation wizard on the headless host, over the sample
// catalogue and the English texts: the pages in order with the hand-worked
// room, the field checks and their prompts, the decimal separator, the
// result page's lists and empty fields, the embedded guide, Cancel, Finish
// with its tap-off code, and the calculation sheet.

#include "services/CLanguageMapping.h"
#include "app/CQuillmarApp.h"
#include "app/CSheetPrinter.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/reference/CLightingCalcDlg.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include "document/CDocProps.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace {

// The wizard with the print helper's start recorded instead of run.
class CTestLightingDlg : public CLightingCalcDlg {
public:
    // Workbook and values file of each start, in that order; an empty list shows that no start was
    // attempted.
    std::vector<std::pair<std::wstring, std::wstring>> m_starts;
    // What the recorded start reports back; 0 makes the wizard show its message about the missing
    // helper.
    int m_nStartResult = 1;

    // With false, Export stops before it writes the values file.
    bool m_bCanStart = true;

protected:
    bool HelperCanStart() override { return m_bCanStart; }
    int StartSheetPrinter(const std::wstring& workbook, const std::wstring& valuesFile) override
    {
        m_starts.emplace_back(workbook, valuesFile);
        return m_nStartResult;
    }
};

// Settings, templates and the values file live in a temporary folder, so one test leaves nothing
// for the next, while the luminaire table comes from the shared sample data. Message boxes are
// answered by a handler that records each text in the asked list. That list is not emptied between
// steps, so a test that counts messages clears it just before the click it is about.
class LightingCalcDlgTest : public ::testing::Test {
protected:
    LightingCalcDlgTest()
    {
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strAppDir = dir.Folder();
        app.m_strDataDir = dir.Folder();
        app.m_strDbfDir = qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/");
        app.m_strLanguageId = L"044";
        CLanguageMapping(app).Load(L"044");
        host.Prompts().SetMessageBoxHandler([this](const CMessageBoxRequest& request) {
            asked.push_back(request.text);
            // The low four bits hold the button set, and the mask drops icon and default-button
            // flags: 0x24, a question with Yes and No, becomes 4, which is MB_YESNO. The answer is
            // read when the box appears, so a script can change it between two clicks.
            return (request.type & 0xF) == MB_YESNO ? answer : IDOK;
        });
    }

    static std::wstring Text(CDialog& d, int id) { return d.GetDlgItemText(id); }
    static bool Shown(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowVisible(); }
    // The control has to be a combo box, as the cast result is used unchecked.
    static int Count(CDialog& d, int id) { return dynamic_cast<CComboBox*>(d.GetDlgItem(id))->GetCount(); }
    static void Type(CDialog& d, int id, const std::wstring& text) { CHeadlessUser::TypeDlgItem(d, id, text); }
    static void Next(CDialog& d) { CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_NEXT); }

    // Page 1 of the hand-worked room: 20 m x 10 m x 4 m, plane 0.80 m,
    // reflectances 70/50/10, maintenance 0.8.
    static void Room(CDialog& d, const std::wstring& height = L"4")
    {
        // The pages share control ids, so an id means something only together with the page. 1164
        // is the width here, the suspension on page 2 and the illuminance on page 3; 1547 lists
        // ceilings, then luminaires, then activities. The plane height and the maintenance factor
        // are not typed, as their defaults 0.80 and 0.8 already suit the room.
        Type(d, 1532, L"20");
        Type(d, 1164, L"10");
        Type(d, 1494, height);
        Type(d, 1539, L"70");
        Type(d, 1545, L"50");
        Type(d, 1546, L"10");
    }
    // On to the result page with the first sample luminaire and 500 lx.
    static void ToResult(CLightingCalcDlg& d)
    {
        Room(d);
        Next(d);
        CHeadlessUser::SelectItem(*d.GetDlgItem(1547), 0);
        Next(d);
        Type(d, 1164, L"500");
        Next(d);
    }
    // The script is queued first because DoModal returns only when the dialog has ended. Each
    // script therefore closes the wizard itself, through Finish, the guide, Cancel or EndDialog.
    // The dialog object belongs to the test, so its result fields can still be read afterwards.
    int Run(CTestLightingDlg& dialog, std::function<void(CLightingCalcDlg&)> script)
    {
        host.OnNextModal([&](CDialog& d) { script(dynamic_cast<CLightingCalcDlg&>(d)); });
        return dialog.DoModal();
    }
    // Compares whole texts, so it suits messages without inserted values; the range prompts are
    // built with AfxFormatStrings and compared directly.
    bool Asked(UINT id) const { return std::find(asked.begin(), asked.end(), AfxLoadString(id)) != asked.end(); }

    CHeadlessHost host;
    qlm::test::TempDir dir;
    CQuillmarApp app;
    std::vector<std::wstring> asked;
    int answer = IDNO;
};

} // namespace

TEST_F(LightingCalcDlgTest, TheHandWorkedRoomGoesThroughEveryPage)
{
    CTestLightingDlg dialog;
    const int result = Run(dialog, [this](CLightingCalcDlg& d) {
        EXPECT_EQ(d.m_nPage, 1);
        EXPECT_EQ(Text(d, 1495), L"0.80");
        EXPECT_EQ(Text(d, 1496), L"0.8");
        EXPECT_FALSE(d.GetDlgItem(CLightingCalcDlg::IDC_PREVIOUS)->IsWindowEnabled());
        Room(d);
        Next(d);
        ASSERT_EQ(d.m_nPage, 2);
        EXPECT_EQ(Text(d, 1494), L"4.00");
        EXPECT_EQ(Count(d, 1547), 2);
        EXPECT_FALSE(Shown(d, 1555)) << "no luminaire yet";
        CHeadlessUser::SelectItem(*d.GetDlgItem(1547), 0);
        EXPECT_TRUE(Shown(d, 1555));
        EXPECT_EQ(Text(d, 1443), L"T8 58 W / 840");
        EXPECT_NE(Text(d, 1555).find(L"Luminous flux (lm)"), std::wstring::npos) << qlm::ToUtf8(Text(d, 1555));
        EXPECT_EQ(Text(d, 1496), L"5200");
        Next(d);
        ASSERT_EQ(d.m_nPage, 3);
        EXPECT_EQ(Text(d, 1164), L"") << "no illuminance yet";
        EXPECT_GT(Count(d, 1547), 10) << "the activities";
        Type(d, 1164, L"500");
        Next(d);
        ASSERT_EQ(d.m_nPage, 4);
        EXPECT_EQ(Text(d, 1539), L"60");
        EXPECT_EQ(Text(d, 1545), L"6");
        EXPECT_EQ(Text(d, 1546), L"10");
        // 10 m over 6 runs is 1.6666 m, cut to 1.666 and not rounded up; the distance to the wall
        // is half of that, 0.833. Along the run, 20 m over 10 luminaires gives 2.00 and 1.00.
        EXPECT_EQ(Text(d, 1497), L"1.666");
        EXPECT_EQ(Text(d, 1498), L"0.833");
        EXPECT_EQ(Text(d, 1567), L"2.00");
        EXPECT_EQ(Text(d, 1569), L"1.00");
        // The room needs 306059 lm, which is 58.9 luminaires of 5200 lm. The 6 x 10 = 60 installed
        // give 312000 lm, so 500 x 312000 / 306059 = 509.7 lx, shown without its fraction.
        EXPECT_EQ(Text(d, 1496), L"509");
        // Both lists reach from half the proposed number to twice it: 3 to 12 around 6 runs, 5 to
        // 20 around 10 luminaires per run.
        EXPECT_EQ(Count(d, 1545), 10); // 3 to 12
        EXPECT_EQ(Count(d, 1546), 16); // 5 to 20
        EXPECT_FALSE(d.GetDlgItem(1164)->IsWindowEnabled());
        EXPECT_TRUE(Shown(d, CLightingCalcDlg::IDC_NEXT)) << "the guide is the last page";
        Next(d);
        ASSERT_EQ(d.m_nPage, 5);
        ASSERT_TRUE(d.HasGuide());
        EXPECT_FALSE(d.Guide()->GetDlgItem(CLightingGuideDlg::IDC_JDP)->IsWindowVisible());
        CHeadlessUser::ClickDlgItem(*d.Guide(), CLightingGuideDlg::IDC_JBB);
        host.PumpMessages(); // the guide posts OK to the wizard
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nRange, 2);
    EXPECT_EQ(dialog.m_nRuns, 6);
    EXPECT_EQ(dialog.m_nPerRun, 10);
    EXPECT_EQ(dialog.m_nRunLength, 19000); // 20 m - 1 m, below 20 - 2 + 1.2
    // Two numbers packed into one: 6 in the low 16 bits and 1 above them, 65542 in all.
    EXPECT_EQ(dialog.m_nTapOffCode, 6 | (1 << 16)) << "the JBL rule whose REF1 begins with JBLUM158";
    // Area over the sum of the sides times the height above the plane: 200 / (30 x 3.2), where 3.2
    // m is 4 m less 0.80 m.
    EXPECT_NEAR(dialog.m_dIndex, 2.083333, 1e-6);
    EXPECT_EQ(dialog.m_nTotalFlux, 306059);
}

TEST_F(LightingCalcDlgTest, RefusedFieldsNameTheirBoundsAndKeepThePage)
{
    CTestLightingDlg dialog;
    Run(dialog, [this](CLightingCalcDlg& d) {
        Room(d);
        // The upper bound follows the room height: 4 m less 0.1 m is 3.9 m, so 3.95 is just too
        // high.
        Type(d, 1495, L"3.95");
        Next(d);
        EXPECT_EQ(d.m_nPage, 1);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_REAL_RANGE), {L"0", L"3.9"}));
        // A unit after the number, an exponent, an empty field and a number that is too large are
        // all refused. One message per click is expected, although the plane height typed above is
        // corrected only after this loop.
        for (const wchar_t* text : {L"2.5 m", L"1e9", L"", L"1000000000"}) {
            SCOPED_TRACE(qlm::ToUtf8(text));
            asked.clear();
            Type(d, 1532, text);
            Next(d);
            EXPECT_EQ(d.m_nPage, 1);
            EXPECT_EQ(asked.size(), 1u);
        }
        Type(d, 1532, L"20");
        Type(d, 1495, L"3.9");
        Next(d);
        EXPECT_EQ(d.m_nPage, 2) << "H - 0.1 m is accepted";
        // No luminaire: its message, and the page stays.
        asked.clear();
        Next(d);
        EXPECT_EQ(d.m_nPage, 2);
        EXPECT_TRUE(Asked(32339));
        // Ends the dialog directly, so the question that a click on Cancel brings up is not asked.
        d.EndDialog(IDCANCEL);
    });
}

// A reflectance left empty has no default: Next says which numbers it takes,
// puts the caret in it and keeps the page.
TEST_F(LightingCalcDlgTest, AnEmptyReflectanceIsAskedForByItsBounds)
{
    CTestLightingDlg dialog;
    Run(dialog, [this](CLightingCalcDlg& d) {
        for (const int field : {1539, 1545, 1546}) {
            SCOPED_TRACE(field);
            // Fills all three reflectances again, so that only the field of this pass is empty and
            // the message and the caret can be tied to it.
            Room(d);
            Type(d, field, L"");
            asked.clear();
            Next(d);
            EXPECT_EQ(d.m_nPage, 1);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked.back(), AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_REAL_RANGE), {L"0", L"99"}));
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(field));
        }
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(LightingCalcDlgTest, TheFormsSeparatorReadsAndWritesTheNumbers)
{
    CTestLightingDlg dialog;
    // Set before the dialog runs, because the defaults of page 1 are already written with it.
    dialog.m_chDecimal = L',';
    Run(dialog, [](CLightingCalcDlg& d) {
        EXPECT_EQ(Text(d, 1495), L"0,80");
        // The height keeps its point although the separator is a comma: both are read, and 2.5
        // becomes 2500.
        Room(d, L"2.5");
        Type(d, 1532, L"2,3");
        Type(d, 1495, L"0,5");
        Next(d);
        ASSERT_EQ(d.m_nPage, 2);
        // The room is kept in whole millimetres. Going back to page 1 writes it out afresh, with
        // the separator and two decimals, so the typed 2,3 returns as 2,30.
        EXPECT_EQ(d.m_room.m_nHeight, 2500);
        EXPECT_EQ(d.m_room.m_nLength, 2300);
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_PREVIOUS);
        EXPECT_EQ(Text(d, 1532), L"2,30");
        EXPECT_EQ(Text(d, 1494), L"2,50");
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(LightingCalcDlgTest, PreviousKeepsAnEarlierValueForARefusedOneWithoutAMessage)
{
    CTestLightingDlg dialog;
    Run(dialog, [this](CLightingCalcDlg& d) {
        Room(d);
        Next(d);
        // On this page the field is the suspension. Next accepts it and stores 500 mm, which is
        // the earlier value the rest of the test relies on.
        Type(d, 1164, L"0.5");
        CHeadlessUser::SelectItem(*d.GetDlgItem(1547), 0);
        Next(d);
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_PREVIOUS);
        ASSERT_EQ(d.m_nPage, 2);
        asked.clear();
        // 9 m cannot hang in a room 4 m high. Next would refuse such a value with a message;
        // Previous drops it, goes back and leaves the stored 500 mm as it was.
        Type(d, 1164, L"9");
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_PREVIOUS);
        EXPECT_EQ(d.m_nPage, 1);
        EXPECT_TRUE(asked.empty());
        EXPECT_EQ(d.m_room.m_nSuspension, 500);
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(LightingCalcDlgTest, PresetsFillTheirFieldsAndAnEditClearsTheChoice)
{
    CTestLightingDlg dialog;
    Run(dialog, [](CLightingCalcDlg& d) {
        auto* maintenance = dynamic_cast<CComboBox*>(d.GetDlgItem(1550));
        ASSERT_EQ(maintenance->GetCount(), 5);
        CHeadlessUser::SelectItem(*maintenance, 1); // Clean room/80
        EXPECT_EQ(Text(d, 1496), L"0.8");
        CHeadlessUser::SelectItem(*d.GetDlgItem(1547), 0); // White ceiling/80
        EXPECT_EQ(Text(d, 1539), L"80");
        // The typed 75 no longer matches the chosen ceiling, so the list must give up its
        // selection; -1 means that nothing is selected.
        Type(d, 1539, L"75");
        EXPECT_EQ(dynamic_cast<CComboBox*>(d.GetDlgItem(1547))->GetCurSel(), -1);
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(LightingCalcDlgTest, NoIlluminanceYetLeavesTheResultEmpty)
{
    CTestLightingDlg dialog;
    Run(dialog, [](CLightingCalcDlg& d) {
        Room(d);
        Next(d);
        CHeadlessUser::SelectItem(*d.GetDlgItem(1547), 0);
        Next(d);
        ASSERT_EQ(d.m_nPage, 3);
        // The result fields are already filled in on page 3, so they can be read without going on.
        // With no illuminance the number of luminaires is 0, the two lists have no entries, and
        // spacings and illuminance stay empty instead of showing 0.
        EXPECT_EQ(Text(d, 1539), L"0");
        EXPECT_EQ(Count(d, 1545), 0);
        EXPECT_EQ(Count(d, 1546), 0);
        for (int id : {1497, 1498, 1567, 1569, 1496})
            EXPECT_EQ(Text(d, id), L"") << id;
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(LightingCalcDlgTest, OneRunAndTheRunsAcrossTheWidth)
{
    CTestLightingDlg dialog;
    Run(dialog, [this](CLightingCalcDlg& d) {
        ToResult(d);
        ASSERT_EQ(d.m_nPage, 4);
        // A choice from the runs list goes into its field; typing does not.
        auto* runs = dynamic_cast<CComboBox*>(d.GetDlgItem(1545));
        Type(d, 1545, L"7");
        EXPECT_EQ(Text(d, 1545), L"6");
        // Looked up by its text, since the list starts at 3 and an index would not equal the
        // number of runs. With 10 luminaires per run kept, 3 runs make 30 in all, and 10 m over 3
        // gives 3.333 m.
        CHeadlessUser::SelectItem(*runs, runs->FindStringExact(-1, L"3"));
        EXPECT_EQ(Text(d, 1545), L"3");
        EXPECT_EQ(Text(d, 1539), L"30");
        EXPECT_EQ(Text(d, 1497), L"3.333");
        // Across the width: runs and luminaires per run exchanged.
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_IN_THE_WIDTH);
        EXPECT_EQ(Text(d, 1545), L"10");
        EXPECT_EQ(Text(d, 1546), L"3");
        EXPECT_EQ(Text(d, 1497), L"2.00");  // 20 m over 10 runs
        EXPECT_EQ(Text(d, 1567), L"3.333"); // 10 m over 3
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_NEXT);
        CHeadlessUser::ClickDlgItem(*d.Guide(), CLightingGuideDlg::IDC_JBA);
        host.PumpMessages();
    });
    // JBA is range 1, JBB in the hand-worked room is range 2.
    EXPECT_EQ(dialog.m_nRange, 1);
    // From the width while the box is ticked: 10 m - 3.333 m + 1.2 m.
    EXPECT_EQ(dialog.m_nRunLength, 7867);
}

TEST_F(LightingCalcDlgTest, OneRunHasNoSpacingBetweenRuns)
{
    // 5 m x 3 m at 50 lx: K = 0.586, U = 0.33 (the row 0.6), N = 1.
    CTestLightingDlg dialog;
    // The plane keeps its default of 0.80 m, so K is 15 / (8 x 3.2) = 0.586. The sides differ from
    // the usual room, which is why the fields are typed here one by one.
    Run(dialog, [](CLightingCalcDlg& d) {
        Type(d, 1532, L"5");
        Type(d, 1164, L"3");
        Type(d, 1494, L"4");
        for (int id : {1539, 1545, 1546})
            Type(d, id, id == 1539 ? L"70" : id == 1545 ? L"50" : L"10");
        Next(d);
        CHeadlessUser::SelectItem(*d.GetDlgItem(1547), 0);
        Next(d);
        Type(d, 1164, L"50");
        Next(d);
        ASSERT_EQ(d.m_nPage, 4);
        EXPECT_EQ(Text(d, 1545), L"1");
        EXPECT_EQ(Text(d, 1497), L"");
        EXPECT_EQ(Text(d, 1498), L"1.50"); // half the width
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(LightingCalcDlgTest, CancelAsksExceptOnTheGuidesPage)
{
    CTestLightingDlg dialog;
    const int result = Run(dialog, [this](CLightingCalcDlg& d) {
        ToResult(d);
        Next(d);
        ASSERT_EQ(d.m_nPage, 5);
        // Cancel in the guide only leads back to the result page, and it takes effect once the
        // messages are pumped. The check for no question covers the whole way here, as nothing has
        // cleared the list of messages.
        CHeadlessUser::ClickDlgItem(*d.Guide(), IDCANCEL);
        host.PumpMessages();
        EXPECT_EQ(d.m_nPage, 4);
        EXPECT_TRUE(asked.empty());
        // No keeps the wizard open, so the same dialog can be cancelled a second time with Yes.
        answer = IDNO;
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
        EXPECT_TRUE(Asked(32360));
        EXPECT_FALSE(d.IsEnded());
        answer = IDYES;
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(LightingCalcDlgTest, WithoutTheGuideFinishEndsOnTheResultPageWithJba)
{
    // Turns the guide off before the wizard is created. Page 4 is then the last one and shows
    // Finish in place of Next, and since nobody picks a range the result is 1, the one the guide
    // gives for JBA.
    app.WriteSetting(L"Ref", L"GDEGDC", L"0");
    CTestLightingDlg dialog;
    const int result = Run(dialog, [](CLightingCalcDlg& d) {
        EXPECT_FALSE(d.HasGuide());
        ToResult(d);
        EXPECT_FALSE(Shown(d, CLightingCalcDlg::IDC_NEXT));
        EXPECT_TRUE(Shown(d, CLightingCalcDlg::IDC_FINISH));
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_FINISH);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nRange, 1);
}

// --- The calculation sheet ---------------------------------------------------------

namespace {

// The values file as text: UTF-16LE after its byte-order mark, every line
// ended by CR LF (given back with bare line feeds).
std::string SheetText(const std::string& bytes, bool& wellFormed)
{
    // Overwrites whatever the caller passed in; the loop below can only turn it to false.
    wellFormed = qlm::HasUtf16Bom(bytes);
    std::wstring text = qlm::DecodeUtf16LE(bytes, true);
    std::wstring lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line feed needs a carriage return right before it, and one at the very start has none.
        // The carriage returns are then left out, so the text can be compared with a golden file
        // that uses bare line feeds.
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            wellFormed = false;
        if (text[i] != L'\r')
            lines += text[i];
    }
    return qlm::ToUtf8(lines);
}

// Read in binary so that the line ends reach the comparison unchanged. A file that cannot be
// opened gives an empty string, which makes the comparison fail.
std::string GoldenText(const char* name)
{
    std::ifstream file(qlm::test::TestSourceDir() + "/pricing/reference/golden/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(LightingCalcDlgTest, TheSheetOfTheHandWorkedRoomMatchesItsGolden)
{
    // The wizard gets only a pointer to the properties, so they are declared before it and outlive
    // it.
    CDocProps props;
    props.SetProp(L"NumAff", L"F-118");
    props.SetProp(L"Creator", L"M. Weiss");
    props.SetProp(L"CreationDate", L"02/11/2026");
    props.SetProp(L"Name", L"Hall 4 lighting");
    props.SetProp(L"Comment", L"Ground floor\r\nWarehouse");
    props.SetProp(L"Client", L"Ardent Logistics");
    props.SetProp(L"Ville", L"Lyon");
    app.WriteSetting(L"User", L"Name", L"A. Martin");
    app.WriteSetting(L"User", L"Email", L"a.martin@example.com");
    app.m_strLanguageId = L"033"; // no GDE_033: the English template
    CTestLightingDlg dialog;
    dialog.m_pProps = &props;
    Run(dialog, [](CLightingCalcDlg& d) {
        ToResult(d);
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_EXPORT);
        d.EndDialog(IDCANCEL);
    });
    const std::string bytes = dir.ReadBytes(L"XlGDE.txt");
    bool wellFormed = false;
    EXPECT_EQ(SheetText(bytes, wellFormed), GoldenText("XlGDE.txt"));
    EXPECT_TRUE(wellFormed) << "byte-order mark and CR LF";
    ASSERT_EQ(dialog.m_starts.size(), 1u);
    // This test puts no template into the folder, so the path is the fallback name and not the
    // result of a search.
    EXPECT_EQ(dialog.m_starts[0].first, dir.Folder() + L"GDE_044.xlsx");
    EXPECT_EQ(dialog.m_starts[0].second, dir.Folder() + L"XlGDE.txt");
}

TEST_F(LightingCalcDlgTest, AnEmptyCommentGivesBlankLinesAndTheLanguagesTemplateWins)
{
    CDocProps props;
    // The file's name differs in letter case from the usual GDE_044.xlsx, and the helper must
    // receive the name as it is spelled on disk.
    dir.WriteBytes(L"gde_044.XLSX", "template");
    CTestLightingDlg dialog;
    dialog.m_pProps = &props;
    Run(dialog, [](CLightingCalcDlg& d) {
        ToResult(d);
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_EXPORT);
        d.EndDialog(IDCANCEL);
    });
    bool wellFormed = false;
    const std::string text = SheetText(dir.ReadBytes(L"XlGDE.txt"), wellFormed);
    // Each key is a whole row up to its line feed, so the value has to be exactly one space, not
    // an empty string.
    for (const char* key : {"\"Comment1\",\"@\",\" \"\n", "\"Comment2\",\"@\",\" \"\n", "\"Comment3\",\"@\",\" \"\n"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    ASSERT_EQ(dialog.m_starts.size(), 1u);
    EXPECT_EQ(dialog.m_starts[0].first, dir.Folder() + L"gde_044.XLSX") << "found whatever its letter case";
}

TEST_F(LightingCalcDlgTest, WithoutTheLuminaireTableNoLuminaireCanBeChosen)
{
    CTestLightingDlg dialog;
    // Replaces the table folder for this wizard only. The luminaire list is then empty, and Next
    // refuses with the same message as when no entry has been chosen.
    dialog.m_strDbfDir = dir.Folder(); // no REF_LUM.DBF there
    Run(dialog, [this](CLightingCalcDlg& d) {
        Room(d);
        Next(d);
        ASSERT_EQ(d.m_nPage, 2);
        EXPECT_EQ(Count(d, 1547), 0);
        EXPECT_FALSE(d.GetDlgItem(1496)->IsWindowEnabled()) << "no flux without a luminaire";
        asked.clear();
        Next(d);
        EXPECT_EQ(d.m_nPage, 2);
        EXPECT_TRUE(Asked(32339));
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(LightingCalcDlgTest, AValuesFileThatCannotBeWrittenStartsNoHelper)
{
    // A folder that does not exist, so opening the values file fails. The user gets one message,
    // and the helper is not started for a file that is not there.
    app.m_strDataDir = dir.Folder() + L"missing/";
    CTestLightingDlg dialog;
    Run(dialog, [this](CLightingCalcDlg& d) {
        ToResult(d);
        asked.clear();
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_EXPORT);
        EXPECT_EQ(asked.size(), 1u) << "the file error";
        d.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(dialog.m_starts.empty());
}

TEST_F(LightingCalcDlgTest, NoValuesFileWhileNoHelperCanStartAndAFailedStartIsSaid)
{
    // This wizard has to come first, since both use the same folder and the second leaves a values
    // file behind. It shows that Export asks whether the helper can start before it writes
    // anything.
    CTestLightingDlg busy;
    busy.m_bCanStart = false;
    Run(busy, [](CLightingCalcDlg& d) {
        ToResult(d);
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_EXPORT);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_FALSE(qlm::FileExists(dir.File(L"XlGDE.txt")));
    EXPECT_TRUE(busy.m_starts.empty());

    // Here the file is written first and the start fails afterwards, so the message appears and
    // the values file stays.
    CTestLightingDlg failing;
    failing.m_nStartResult = 0;
    Run(failing, [this](CLightingCalcDlg& d) {
        ToResult(d);
        asked.clear();
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_EXPORT);
        EXPECT_TRUE(Asked(CSheetPrinter::kMissingMessage));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(qlm::FileExists(dir.File(L"XlGDE.txt")));
}
