// A user's day with the two pricing windows, headless: the whole program on
// a data folder seeded from the sample catalogue; a linear project with a
// line of each sample family and a reference project with lines of two
// kinds, each priced, saved, opened again, saved again to the same bytes and
// exported, read back by independent readers; the comparison and the
// lighting calculation opened once; damaged project files refused with the
// program's message and the program still usable after them.
// The files it writes are left under test-artifacts/e2e/.

#include "PricingFlowFixture.h"

#include "platform/framework/CComboBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/linear/CLinearWnd.h"
#include "pricing/reference/CComparisonDlg.h"
#include "pricing/reference/CExtraMaterialDlg.h"
#include "pricing/reference/CLightingCalcDlg.h"
#include "pricing/reference/CRefFile.h"
#include "pricing/reference/CRefTapOffGroupsDlg.h"
#include "pricing/reference/CRefWnd.h"
#include "pricing/shared/CTextEntryDlg.h"

#include <algorithm>
#include <array>
#include <random>

namespace qlm::test {
namespace {

// Commands of the pricing menus.
constexpr UINT kSaveAs = 57604;
constexpr UINT kSheetSave = 32976;
constexpr UINT kCsvLines = 32882;
constexpr UINT kXmlLines = 32986;
constexpr UINT kLightingCalc = 33031;
// Categories of the extra material dialog.
constexpr DWORD_PTR kEndsAndCovers = 0;
constexpr DWORD_PTR kFixingAccessories = 6;

// A workbook's sheets and cell texts, as openpyxl reads them.
constexpr const char* kWorkbookDump = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print("sheets", len(book.sheetnames))
for sheet in book.worksheets:
    for row in sheet.iter_rows(values_only=True):
        print("\t".join("" if v is None else str(v) for v in row))
)";

class PricingFlow : public PricingFlowFixture {
protected:
    CLinearWnd* Linear() { return dynamic_cast<CLinearWnd*>(Frame()->m_pLinearWnd); }
    CRefWnd* Reference() { return dynamic_cast<CRefWnd*>(Frame()->m_pRefWnd); }
    // The name asked for when a line is saved.
    void NameNextLine(const std::wstring& label)
    {
        host.OnModal(CTextEntryDlg::IDD, [label](CDialog& d) {
            CHeadlessUser::TypeDlgItem(d, CTextEntryDlg::IDC_TEXT, label);
            CHeadlessUser::ClickDlgItem(d, IDOK);
        });
    }
    static bool Shown(CWnd& d, int id) { return d.GetDlgItem(id) && d.GetDlgItem(id)->IsWindowVisible(); }
    static int ItemOf(CWnd& d, int id, const std::wstring& text)
    {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
        for (int i = 0; combo && i < combo->GetCount(); ++i)
            if (combo->GetLBText(i) == text)
                return i;
        return -1;
    }

    // A new line of a family on the linear form's line page: the rating
    // typed, the range chosen, 100 m long, priced and named.
    void AddLinearLine(int family, const std::wstring& rating, const std::wstring& range, const std::wstring& label)
    {
        SCOPED_TRACE(ToUtf8(label));
        CLinearDlg& form = Linear()->Form();
        ASSERT_TRUE(form.SelectNode(CLinearFormModel::FamilyNode(family)));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(form, CLinearDlg::IDC_NODE_BUTTON));
        ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelLinePage);
        ASSERT_TRUE(CHeadlessUser::TypeDlgItem(form, CLinearDlg::IDC_RATING, rating));
        const int item = ItemOf(form, CLinearDlg::IDC_RANGE, range);
        ASSERT_GE(item, 0) << "the typed rating lists the range";
        CHeadlessUser::SelectItem(*form.GetDlgItem(CLinearDlg::IDC_RANGE), item);
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(form, CLinearDlg::IDC_NEXT));
        ASSERT_TRUE(Shown(form, CLinearDlg::IDC_NEXT2)) << "the characteristics follow the header";
        // The total length, or the length with tap-offs where the range has no total.
        const int length = Shown(form, 1163) ? 1163 : 1180;
        ASSERT_TRUE(CHeadlessUser::TypeDlgItem(form, length, L"100"));
        // A rising main also has its floors.
        if (Shown(form, 1187)) {
            ASSERT_TRUE(CHeadlessUser::TypeDlgItem(form, 1167, L"8"));
            ASSERT_TRUE(CHeadlessUser::TypeDlgItem(form, 1187, L"3"));
        }
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(form, CLinearDlg::IDC_NEXT2));
        ASSERT_TRUE(Shown(form, CLinearDlg::IDC_CLOSE_RESULTS)) << "the results follow the characteristics";
        NameNextLine(label);
        const int before = form.Model().LineCount();
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(form, CLinearDlg::IDC_CLOSE_RESULTS));
        ASSERT_EQ(form.Model().LineCount(), before + 1);
        EXPECT_EQ(form.Model().Line(before).m_strLabel, label);
    }
    // A new reference line of a kind through the tree: its rating and
    // length on the header, then the element stage.
    void StartRefLine(int family, int kind, int rating, const std::wstring& length)
    {
        CRefDlg& form = Reference()->Form();
        ASSERT_TRUE(form.TreeAction(CRefFormModel::KindNode(family, kind)));
        ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelLinePage);
        ASSERT_TRUE(CHeadlessUser::SelectItem(*form.GetDlgItem(CRefDlg::IDC_RATING), rating));
        ASSERT_TRUE(CHeadlessUser::TypeDlgItem(form, CRefDlg::IDC_LENGTH, length));
    }
    // Extra material typed into the quantity fields of one category of the
    // extra material dialog, and the reference each is priced under.
    struct ExtraLine {
        int field;
        int quantity;
        const wchar_t* reference;
    };
    // The element stage's tap-off groups (the first unit row) and extra
    // material, then the results and the line's name.
    void FinishRefLine(const std::wstring& units, DWORD_PTR category, const std::vector<ExtraLine>& extra,
                       const std::wstring& label)
    {
        CRefDlg& form = Reference()->Form();
        ASSERT_TRUE(form.IsBoardShown()) << "the element stage follows the header";
        host.OnModal(CRefTapOffGroupsDlg::IDD, [units](CDialog& d) {
            EXPECT_TRUE(CHeadlessUser::TypeDlgItem(d, 1233, units));
            CHeadlessUser::ClickDlgItem(d, IDOK);
        });
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(form, 1200));
        EXPECT_TRUE(form.GetDlgItemText(CRefDlg::IDC_SLOT_TOTAL).starts_with(units));
        host.OnModal(CExtraMaterialDlg::IDD, [category, extra](CDialog& d) {
            auto* categories = dynamic_cast<CComboBox*>(d.GetDlgItem(CExtraMaterialDlg::IDC_CATEGORY));
            ASSERT_NE(categories, nullptr);
            int item = -1;
            for (int i = 0; i < categories->GetCount(); ++i)
                if (categories->GetItemData(i) == category)
                    item = i;
            ASSERT_GE(item, 0);
            ASSERT_TRUE(CHeadlessUser::SelectItem(*categories, item));
            for (const ExtraLine& e : extra)
                EXPECT_TRUE(CHeadlessUser::TypeDlgItem(d, CExtraMaterialDlg::kEdits[static_cast<std::size_t>(e.field)],
                                                       std::to_wstring(e.quantity)));
            CHeadlessUser::ClickDlgItem(d, IDOK);
        });
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(form, 1227));
        EXPECT_NE(form.GetDlgItemText(CRefDlg::IDC_EXTRA_TOTAL), L"0");
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(form, CRefDlg::IDC_NEXT2));
        ASSERT_TRUE(Shown(form, CRefDlg::IDC_CLOSE_RESULTS)) << "the results follow the elements";
        EXPECT_GT(form.CurLine().Amount(), 0);
        for (const ExtraLine& e : extra) {
            int quantity = 0;
            for (const CRefItem& item : form.CurLine().m_items)
                if (item.m_strRef == e.reference && item.m_nPrice > 0)
                    quantity += item.m_nQty;
            EXPECT_GE(quantity, e.quantity) << "the extra material is priced: " << ToUtf8(e.reference);
        }
        NameNextLine(label);
        const int before = form.Model().LineCount();
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(form, CRefDlg::IDC_CLOSE_RESULTS));
        ASSERT_EQ(form.Model().LineCount(), before + 1);
    }
    // Each reference line's label, count and bill amount.
    std::vector<std::wstring> RefValues()
    {
        std::vector<std::wstring> values;
        CRefFormModel& model = Reference()->Form().Model();
        for (int i = 0; i < model.LineCount(); ++i)
            values.push_back(model.Line(i).m_strLabel + L"|" + std::to_wstring(model.Line(i).m_nCount) + L"|" +
                             std::to_wstring(model.Line(i).Amount()) + L"|" +
                             std::to_wstring(model.Line(i).m_items.size()));
        return values;
    }
    // Each line's label and the totals of its priced columns.
    std::vector<std::wstring> LinearValues()
    {
        std::vector<std::wstring> values;
        const CLinearFormModel& model = Linear()->Form().Model();
        for (int i = 0; i < model.LineCount(); ++i) {
            std::wstring row = model.Line(i).m_strLabel;
            for (int column = 0; column < 8; ++column)
                row += L"|" + std::to_wstring(model.Line(i).Total(column));
            values.push_back(row);
        }
        return values;
    }
};

TEST_F(PricingFlow, ALinearProjectIsPricedSavedReopenedAndExported)
{
    Start(CNewDocKindDlg::kLinear);
    ASSERT_EQ(Frame()->GetMode(), CMainFrame::kModeLinear);
    ASSERT_NE(Linear(), nullptr);

    // One line per family of the sample configuration.
    struct LineCase {
        int family;
        const wchar_t* rating;
        const wchar_t* range;
        const wchar_t* label;
    };
    const LineCase lines[] = {{0, L"1600", L"JTA  1600 A", L"Transport"},
                              {1, L"1000", L"JTA  1000 A", L"Distribution"},
                              {2, L"63", L"JNA  63 A", L"Workshop \u00e9t\u00e9"},
                              {3, L"25", L"JBA  25 A", L"Lighting"}};
    for (const LineCase& line : lines)
        AddLinearLine(line.family, line.rating, line.range, line.label);
    for (const std::wstring& message : TakeMessages())
        ADD_FAILURE() << "message: " << ToUtf8(message);
    const std::vector<std::wstring> values = LinearValues();
    ASSERT_EQ(values.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(Linear()->Form().Model().Line(i).Total(2), 0) << ToUtf8(values[static_cast<std::size_t>(i)]);
    // The rising main's floors and their supports are priced.
    const CLinearLine& rising = Linear()->Form().Model().Line(1);
    for (const int slot : {9, 12}) {
        EXPECT_GT(rising.Slot(slot), 0) << slot;
        EXPECT_GT(rising.Value(2, slot), 0) << slot;
    }

    // Saved, opened again through File Open: the same lines and values.
    const std::filesystem::path saved = PricingArtifacts() / "pricing.lin";
    std::filesystem::remove(saved);
    host.Prompts().AnswerFileDialog(FromUtf8(saved.string()));
    Command(kSaveAs);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(Linear()->IsModified());
    std::wstring path = FromUtf8(saved.string());
    Frame()->OnFileOpen(path);
    host.PumpMessages();
    ASSERT_NE(Linear(), nullptr);
    EXPECT_EQ(Linear()->PathName(), FromUtf8(saved.string()));
    EXPECT_EQ(LinearValues(), values);

    // Written again, the same bytes.
    const std::filesystem::path again = PricingArtifacts() / "pricing-again.lin";
    std::filesystem::remove(again);
    host.Prompts().AnswerFileDialog(FromUtf8(again.string()));
    Command(kSaveAs);
    EXPECT_EQ(PricingFileBytes(again), PricingFileBytes(saved));

    // The workbook of every line, through the spreadsheet helper.
    const std::filesystem::path workbook = PricingArtifacts() / "linear.xlsx";
    std::filesystem::remove(workbook);
    ASSERT_TRUE(Linear()->Form().SelectNode(CLinearFormModel::kNodeRoot));
    host.Prompts().AnswerFileDialog(home.DataDir() + L"MODELS/QLM_model.xlsx");
    host.Prompts().AnswerFileDialog(FromUtf8(workbook.string()));
    Command(kSheetSave);
    WaitForHelper();
    for (const std::wstring& message : TakeMessages())
        ADD_FAILURE() << "message: " << ToUtf8(message);
    ASSERT_TRUE(std::filesystem::exists(workbook));
    if (!HasPython())
        GTEST_SKIP() << "no Python to read the workbook";
    const std::optional<std::string> dump = Python(kWorkbookDump, workbook);
    ASSERT_TRUE(dump) << "openpyxl reads the workbook";
    for (const LineCase& line : lines)
        EXPECT_NE(dump->find(ToUtf8(line.label)), std::string::npos) << ToUtf8(line.label) << "\n" << *dump;
    // The first line's length priced as the form priced it (total price and amount).
    const std::string price = std::to_string(Linear()->Form().Model().Line(0).Total(2));
    // The quantity is a number (its unit in its format), the texts are trimmed.
    EXPECT_NE(dump->find("\t100\t" + price + "\t" + price + "\n"), std::string::npos) << price << "\n" << *dump;
    EXPECT_EQ(dump->find("  \t"), std::string::npos) << "no text ends in blanks\n" << *dump;
}

TEST_F(PricingFlow, AReferenceProjectIsPricedComparedSavedReopenedAndExported)
{
    Start(CNewDocKindDlg::kReference);
    ASSERT_EQ(Frame()->GetMode(), CMainFrame::kModeRef);
    ASSERT_NE(Reference(), nullptr);
    CRefDlg* form = &Reference()->Form();

    // A JNA line of 100 A over 20 m.
    StartRefLine(2, kRefKindJNA, 2, L"20");
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(*form, CRefDlg::IDC_NEXT));
    FinishRefLine(L"4", kFixingAccessories, {{0, 2, L"JNAX02"}, {3, 4, L"JNAX03"}}, L"Hall");

    // A JBA line of 25 A with ten outlets: the comparison against cable is
    // proposed, accepted and opened once.
    StartRefLine(3, kRefKindJBA, 0, L"60");
    form->SetDlgItemText(CRefDlg::IDC_NUMBER, L"10");
    int solutions = -1;
    host.OnModal(CComparisonDlg::IDD, [&solutions](CDialog& d) {
        solutions = static_cast<int>(dynamic_cast<CComparisonDlg&>(d).Data().SolutionList().size());
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(*form, CRefDlg::IDC_NEXT));
    EXPECT_GT(solutions, 0) << "the comparison opened on the line's busway and its cable";
    FinishRefLine(L"10", kEndsAndCovers, {{0, 3, L"JBA25F1"}}, L"Offices");

    // A JBA line of 40 A, whose feed and lengths come from their own options:
    // twenty lengths of 3 m cover its 60 m, without a filler.
    StartRefLine(3, kRefKindJBA, 1, L"60");
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(*form, CRefDlg::IDC_NEXT));
    FinishRefLine(L"6", kEndsAndCovers, {{0, 2, L"JBA40F1"}}, L"Corridor");
    for (const auto& [reference, quantity] : {std::pair{L"JBA40A1", 1}, std::pair{L"JBA40E3", 20}}) {
        const auto& items = form->Model().Line(2).m_items;
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const CRefItem& item) {
            return item.m_strRef == reference && item.m_nQty == quantity && item.m_nPrice > 0;
        })) << ToUtf8(reference);
    }

    // Asked: the comparison once, and the units of the lighting line that
    // has no outlet count of its own.
    std::vector<std::wstring> messages = TakeMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), AfxLoadString(CRefDlg::IDS_COMPARE)), 1);
    for (const UINT expected : {CRefDlg::IDS_COMPARE, CRefDlg::IDS_TAP_OFFS_DIFFER})
        messages.erase(std::remove(messages.begin(), messages.end(), AfxLoadString(expected)), messages.end());
    for (const std::wstring& message : messages)
        ADD_FAILURE() << "message: " << ToUtf8(message);

    // The results view of a line, then the compiled bill of the project.
    ASSERT_TRUE(form->SelectNode(0));
    form->SelectTab(2);
    EXPECT_EQ(form->Model().PanelState(), CRefFormModel::kPanelResults);
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(*form, CRefDlg::IDC_CLOSE_RESULTS));
    // The compiled bill: references grouped on the project's options panel.
    ASSERT_TRUE(form->SelectNode(CRefFormModel::kNodeRoot));
    form->SelectTab(1);
    ASSERT_TRUE(form->OptionsPanel().HasWindow());
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(form->OptionsPanel(), CRefOptionsPanel::IDC_GROUP_REFS));
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(form->OptionsPanel(), CRefOptionsPanel::IDC_APPLY));
    form->SelectTab(2);
    EXPECT_EQ(form->Model().PanelState(), CRefFormModel::kPanelResults);
    EXPECT_TRUE(form->Model().IsCompiled(0));
    EXPECT_FALSE(form->Model().SummaryLine().m_items.empty()) << "the compiled bill has the items of both lines";
    const std::vector<std::wstring> values = RefValues();
    ASSERT_EQ(values.size(), 3u);

    // The lighting calculation, from its command, opens and is closed.
    bool lighting = false;
    host.OnModal(CLightingCalcDlg::IDD, [&lighting](CDialog& d) {
        lighting = true;
        d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(*form, CRefDlg::IDC_CLOSE_RESULTS));
    Command(kLightingCalc);
    EXPECT_TRUE(lighting) << "the lighting command reaches its dialog";

    // Saved, opened again: the same lines; written again, the same bytes.
    const std::filesystem::path saved = PricingArtifacts() / "pricing.ref";
    std::filesystem::remove(saved);
    host.Prompts().AnswerFileDialog(FromUtf8(saved.string()));
    Command(kSaveAs);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(Reference()->IsModified());
    std::wstring path = FromUtf8(saved.string());
    Frame()->OnFileOpen(path);
    host.PumpMessages();
    ASSERT_NE(Reference(), nullptr);
    form = &Reference()->Form();
    EXPECT_EQ(Reference()->FileTitle(), L"pricing.ref");
    EXPECT_EQ(RefValues(), values);
    const std::filesystem::path again = PricingArtifacts() / "pricing-again.ref";
    std::filesystem::remove(again);
    host.Prompts().AnswerFileDialog(FromUtf8(again.string()));
    Command(kSaveAs);
    EXPECT_EQ(PricingFileBytes(again), PricingFileBytes(saved));

    // The exports of every line: CSV, XML and the workbook.
    ASSERT_TRUE(form->SelectNode(CRefFormModel::kNodeRoot));
    const std::filesystem::path csv = PricingArtifacts() / "reference.csv";
    const std::filesystem::path xml = PricingArtifacts() / "reference.xml";
    const std::filesystem::path workbook = PricingArtifacts() / "reference.xlsx";
    for (const auto& file : {csv, xml, workbook})
        std::filesystem::remove(file);
    host.Prompts().AnswerFileDialog(FromUtf8(csv.string()));
    Command(kCsvLines);
    host.Prompts().AnswerFileDialog(FromUtf8(xml.string()));
    Command(kXmlLines);
    host.Prompts().AnswerFileDialog(home.DataDir() + L"MODELS/QLM_model.xlsx");
    host.Prompts().AnswerFileDialog(FromUtf8(workbook.string()));
    Command(kSheetSave);
    WaitForHelper();
    for (const std::wstring& message : TakeMessages())
        ADD_FAILURE() << "message: " << ToUtf8(message);
    for (const auto& file : {csv, xml, workbook})
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(ProgramOutput({"xmllint", "--noout", xml.string()}), std::optional<std::string>(""))
        << "xmllint reads the XML";
    if (!HasPython())
        GTEST_SKIP() << "no Python to read the CSV and the workbook";
    const std::optional<std::string> rows = Python(R"(
import csv, sys
data = open(sys.argv[1], "rb").read()
text = data.decode("utf-16") if data[:2] == b"\xff\xfe" else data.decode("cp1252")
rows = list(csv.reader(text.splitlines(), delimiter=";"))
print(len(rows), len(rows[0]))
for row in rows:
    print("|".join(row))
)",
                                                   csv);
    ASSERT_TRUE(rows) << "Python's csv reads the CSV";
    for (const wchar_t* label : {L"Hall", L"Offices", L"Corridor"})
        EXPECT_NE(rows->find(ToUtf8(label)), std::string::npos) << *rows;
    const std::optional<std::string> dump = Python(kWorkbookDump, workbook);
    ASSERT_TRUE(dump) << "openpyxl reads the workbook";
    for (const wchar_t* label : {L"Hall", L"Offices", L"Corridor"})
        EXPECT_NE(dump->find(ToUtf8(label)), std::string::npos) << *dump;
}

// --- Damaged project files ---

TEST_F(PricingFlow, DamagedProjectFilesAreRefusedAndTheProgramStaysUsable)
{
    // A good file of each kind, saved from a project with one line.
    Start(CNewDocKindDlg::kLinear);
    AddLinearLine(0, L"1600", L"JTA  1600 A", L"Transport");
    const std::wstring goodLin = home.Dir().File(L"good.lin");
    host.Prompts().AnswerFileDialog(goodLin);
    Command(kSaveAs);
    ASSERT_TRUE(Frame()->LeaveLinearMode());
    host.OnModal(CNewDocKindDlg::IDD, [](CDialog& d) { d.EndDialog(CNewDocKindDlg::kReference); });
    Frame()->OnFileNew();
    ASSERT_NE(Reference(), nullptr);
    StartRefLine(2, kRefKindJNA, 2, L"20");
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Reference()->Form(), CRefDlg::IDC_NEXT));
    FinishRefLine(L"4", kFixingAccessories, {{0, 2, L"JNAX02"}, {3, 4, L"JNAX03"}}, L"Hall");
    const std::wstring goodRef = home.Dir().File(L"good.ref");
    host.Prompts().AnswerFileDialog(goodRef);
    Command(kSaveAs);
    TakeMessages();

    std::mt19937 random(51);
    std::string noise(700, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    const std::string lin = home.Dir().ReadBytes(L"good.lin");
    const std::string ref = home.Dir().ReadBytes(L"good.ref");
    ASSERT_GT(lin.size(), 40u);
    ASSERT_GT(ref.size(), 40u);
    struct Case {
        const wchar_t* name;
        std::string bytes;
        const std::wstring* good; // the project open when the damaged file is opened
    };
    const Case cases[] = {{L"cut.lin", lin.substr(0, lin.size() / 2), &goodLin},
                          {L"noise.lin", noise, &goodLin},
                          {L"cut.ref", ref.substr(0, ref.size() / 2), &goodRef},
                          {L"noise.ref", noise, &goodRef},
                          {L"cut-ref.lin", ref.substr(0, ref.size() - 3), &goodRef}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        home.Dir().WriteBytes(c.name, c.bytes);
        std::wstring good = *c.good;
        Frame()->OnFileOpen(good);
        host.PumpMessages();
        ASSERT_TRUE(Linear() || Reference()) << "the good project is open";
        const bool wasLinear = Linear() != nullptr;
        TakeMessages();

        std::wstring damaged = home.Dir().File(c.name);
        Frame()->OnFileOpen(damaged);
        host.PumpMessages();
        const std::vector<std::wstring> messages = TakeMessages();
        ASSERT_EQ(messages.size(), 1u) << "one message";
        EXPECT_EQ(messages[0], AfxFormatStrings(AfxLoadString(61728), {std::wstring(c.name)}));
        EXPECT_EQ(home.Dir().ReadBytes(c.name), c.bytes) << "the damaged file is left as it was";
        EXPECT_EQ(home.Dir().ReadBytes(L"good.lin"), lin);
        EXPECT_EQ(home.Dir().ReadBytes(L"good.ref"), ref);

        // Still usable: the good project opens again with its line.
        good = *c.good;
        Frame()->OnFileOpen(good);
        host.PumpMessages();
        EXPECT_TRUE(TakeMessages().empty());
        if (wasLinear) {
            ASSERT_NE(Linear(), nullptr);
            EXPECT_EQ(Linear()->Form().Model().LineCount(), 1);
        } else {
            ASSERT_NE(Reference(), nullptr);
            EXPECT_EQ(Reference()->Form().Model().LineCount(), 1);
        }
    }
}

} // namespace
} // namespace qlm::test
