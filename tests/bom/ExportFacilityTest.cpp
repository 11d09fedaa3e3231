// The facility-management export: the parameter dialog (types shown in the
// user's language and kept in English, OK once every field but the country
// is filled), the values file (fixed lines, count, asset rows of 16 quoted
// fields, the closing flags), components and junctions numbered along the
// run, the runs that take part, and what happens to an old workbook.

#include "ExportFixture.h"
#include "ValuesFileGrammar.h"

#include "bom/CVxParamDlg.h"
#include "bom/ExportTexts.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CComboBox.h"
#include "platform/headless/CHeadlessUser.h"

#include "support/DbfFixture.h"
#include "support/RunBuilder.h"
#include "support/TestFolders.h"

#include <fstream>

namespace {

using namespace qlm::test;

// Exports runs to the values file from which a helper program makes the facility workbook, and
// checks rows, numbering and the workbook. The constructor sets the building data, AddLine adds a
// run of five pieces of which three count as components, and Facility performs the export and
// returns the values file's lines. Column then picks one field from each asset row. The dialog
// tests further down build on the same document data.
struct ExportFacilityFixture : ExportFixture {
    ExportFacilityFixture()
    {
        // The texts join into one list parted by slashes, and an entry's place links the
        // languages: entry 1 is Hôpital here and Hospital in the English file written below. A
        // trailing slash lets one text continue in the next.
        app.m_texts[L"02765"] = L"Bureau/H\u00f4pital/";
        app.m_texts[L"02766"] = L"Usine/";
        app.m_texts[L"02767"] = L"Entrep\u00f4t";
        dir.WriteBytes(L"QLM_044.TXT", "[MSG]\r\n02765=Office/Hospital/\r\n02766=Factory/\r\n02767=Warehouse\r\n");
        doc.SetDocProp(L"VX_CustomerName", L"Ardent");
        // The quotes in the name show whether the values file escapes a field properly.
        doc.SetDocProp(L"VX_BuildingName", L"Hall \"4\"");
        doc.SetDocProp(L"VX_BuildingType", L"Hospital");
        doc.SetDocProp(L"VX_BuildingAddress", L"1 Quay");
        doc.SetDocProp(L"VX_BuildingZipCode", L"75001");
        doc.SetDocProp(L"VX_BuildingCity", L"Paris");
        doc.SetModifiedFlag(false);
    }
    // A calculated JT run: feed, straight, elbow, straight (the last two
    // counted pieces JTA, the straight of another range not counted).
    CExportRun& AddLine(const std::wstring& name)
    {
        CExportRun& run = AddRun(name);
        // Junction rows show this part up to its first space, JTA25EL01.
        run.m_parts[10] = L"JTA25EL01 line";
        CDev& start = AddStart(run, L"JTA25EA01");
        CDev& straight = AddChild(start, 1, CDev::typeStraight, L"JTA25ED11 L=2500");
        // Not counted as a component, but still an item of the bill: it takes A.3, so the elbow
        // after it is position 3 with item A.4.
        CDev& other = AddChild(straight, 1, CDev::typeStraight, L"XYZ123");
        CDev& elbow = AddChild(other, 1, 3, L"JTA25EC01");
        AddChild(elbow, 1, CDev::typeStraight, L"JSA25E");
        return run;
    }
    // Writes the export with the flags; the values file's lines.
    std::vector<std::wstring> Facility(int flags)
    {
        host.Prompts().AnswerFileDialog(dir.File(L"out.xlsx"));
        CExport exporter = Export();
        CExport::CFacilityRow row;
        // The call with 1 asks for the workbook and starts the export, the one with -1 finishes
        // it; the rows have to be written between the two with the same row object.
        exporter.WriteFacilitySheet(row, 1);
        exporter.WriteFacilityRows(flags);
        exporter.WriteFacilitySheet(row, -1);
        // The helper has to end before the test goes on, because some tests look at the workbook
        // and others export again to the same files.
        WaitForHelper();
        const std::string bytes = dir.ReadBytes(L"XlExport.txt");
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        const std::wstring text = FromUtf16Bytes(bytes);
        EXPECT_EQ(CheckValuesFile(text), L"");
        std::filesystem::create_directories(qlm::test::BinaryDir() + "/test-artifacts/bom");
        std::ofstream(qlm::test::BinaryDir() + "/test-artifacts/bom/facility-XlExport.txt", std::ios::binary) << bytes;
        return Lines(text);
    }
    static std::vector<std::wstring> Column(const std::vector<std::wstring>& lines, std::size_t column)
    {
        std::vector<std::wstring> values;
        for (std::size_t i = 11; i + 1 < lines.size(); ++i)
            values.push_back(SplitValuesLine(lines[i])->at(column).text);
        return values;
    }
};

TEST_F(ExportFacilityFixture, ComponentsAndJunctionsAreNumberedAlongTheRun)
{
    AddLine(L"A");
    // Adding the run may have marked the document as changed, so the flag is cleared here to make
    // the check at the end speak for the export alone.
    doc.SetModifiedFlag(false);
    const std::vector<std::wstring> lines = Facility(3);
    // The eight asset rows are customer, building and run, then three components and the two
    // junctions between them.
    ASSERT_EQ(lines.size(), 11u + 8u + 1u);
    EXPECT_EQ(lines[0], L"-,-,-");
    EXPECT_EQ(lines[2], L"\"Export VX\"");
    EXPECT_EQ(lines[4], L"000010,16") << "2 fixed rows and 8 asset rows";
    EXPECT_EQ(lines[9].substr(0, 18), L"\"Arborescence\",\"\",");
    // One flag for each of the 16 columns.
    EXPECT_EQ(lines.back(), L"#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,"
                            L"#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#");
    for (std::size_t i = 9; i + 1 < lines.size(); ++i)
        EXPECT_EQ(SplitValuesLine(lines[i])->size(), 16u) << i;
    // Three counts run side by side: the leading number counts every row of the run, POS counts
    // components, and IND is the item in the bill of materials. A junction names the positions on
    // both sides. A reference without parameters keeps its closing slash.
    const std::vector<std::wstring> labels{L"",
                                           L"",
                                           L"",
                                           L"001 / POS: 1 / IND: A.1 / JTA25EA01 /",
                                           L"002 / JCT: 1-2 : JTA25EL01",
                                           L"003 / POS: 2 / IND: A.2 / JTA25ED11 / L=2500",
                                           L"004 / JCT: 2-3 : JTA25EL01",
                                           L"005 / POS: 3 / IND: A.4 / JTA25EC01 /"};
    EXPECT_EQ(Column(lines, 3), labels);
    const std::vector<std::wstring> names = Column(lines, 5);
    EXPECT_EQ(names[0], L"Ardent");
    EXPECT_EQ(names[1], L"Hall \"4\"");
    EXPECT_EQ(names[2], L"Busway A - JTA2500 - 3L+N+PE");
    EXPECT_EQ(Column(lines, 7)[0], L"Hospital");
    EXPECT_EQ(Column(lines, 9)[1], L"1 Quay, 75001 Paris");
    EXPECT_EQ(Column(lines, 8)[5], L"Strevon JTA25");
    EXPECT_EQ(Column(lines, 11)[2], L"") << "no brand before the first line row";
    EXPECT_EQ(Column(lines, 11)[3], L"Korvath");
    EXPECT_EQ(Column(lines, 12)[5], L"JTA25ED11");
    EXPECT_FALSE(doc.IsModified()) << "the position marks leave no trace";
    // The export marks elements with their position while it works. The property may remain
    // afterwards, but it has to be empty.
    for (const auto& element : doc.GetRun(0)->GetElements()) {
        if (const std::wstring* mark = element->GetProp(L"VX_POS")) {
            EXPECT_EQ(*mark, L"");
        }
    }
}

TEST_F(ExportFacilityFixture, TheFlagsChooseComponentsOrJunctions)
{
    AddLine(L"A");
    // With junctions left out, the leading number counts components alone, so the elbow is 003
    // here and 005 when both are written.
    EXPECT_EQ(Column(Facility(1), 3).back(), L"003 / POS: 3 / IND: A.4 / JTA25EC01 /");
    const std::vector<std::wstring> junctions = Column(Facility(2), 3);
    // The first three rows are customer, building and run. Positions are still counted though no
    // component is written, so the junctions keep 1-2 and 2-3.
    EXPECT_EQ(std::vector<std::wstring>(junctions.begin() + 3, junctions.end()),
              (std::vector<std::wstring>{L"001 / JCT: 1-2 : JTA25EL01", L"002 / JCT: 2-3 : JTA25EL01"}));
}

TEST_F(ExportFacilityFixture, OnlyCleanlyCalculatedBuswayRunsTakePart)
{
    AddLine(L"A");
    // Each of the next three runs misses one condition: B has state 1, C has no parts and D is of
    // the JN range. A and E remain, so the count is 2 + 2 + 2 * (1 + 3) = 12.
    AddLine(L"B").m_nState = 1;
    AddLine(L"C").m_parts.clear();
    CExportRun& other = AddLine(L"D");
    other.SetCatalog(L"JNA");
    AddLine(L"E");
    const std::vector<std::wstring> lines = Facility(1);
    EXPECT_EQ(lines[4], L"000012,16") << "two fixed rows, building, equipment, two lines of three components";
}

TEST_F(ExportFacilityFixture, ACancelledWorkbookWritesNothing)
{
    AddLine(L"A");
    host.Prompts().CancelFileDialog();
    // The steps are written out because Facility() reads the values file, which must not exist
    // here. The two later calls have to do nothing after the cancel.
    CExport exporter = Export();
    CExport::CFacilityRow row;
    exporter.WriteFacilitySheet(row, 1);
    exporter.WriteFacilityRows(3);
    exporter.WriteFacilitySheet(row, -1);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "XlExport.txt"));
}

TEST_F(ExportFacilityFixture, TheHelperReplacesTheWorkbookWithTheExportedRows)
{
    std::filesystem::create_directories(dir.Path() / "MODELS");
    // The model is put into the MODELS folder below the test's own folder, where the export takes
    // it from.
    std::filesystem::copy_file(qlm::test::ShareDir() + "/MODELS/VX_model.xlsx", dir.Path() / "MODELS" / "VX_model.xlsx");
    // Content that is no workbook, so a file left untouched is easy to tell from a replaced one.
    dir.WriteBytes(L"out.xlsx", "old workbook");
    AddLine(L"A");
    Facility(3);
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
    EXPECT_NE(dir.ReadBytes(L"out.xlsx"), "old workbook");
    std::filesystem::create_directories(qlm::test::BinaryDir() + "/test-artifacts/bom");
    std::filesystem::copy_file(dir.Path() / "out.xlsx", qlm::test::BinaryDir() + "/test-artifacts/bom/facility.xlsx",
                               std::filesystem::copy_options::overwrite_existing);
    if (!HasPython())
        GTEST_SKIP() << "no Python to read the workbook";
    const std::optional<std::string> dump =
        ProgramOutput({kPython, qlm::test::TestSourceDir() + "/sheethelper/dump_workbook.py", qlm::ToUtf8(dir.File(L"out.xlsx"))});
    ASSERT_TRUE(dump) << "openpyxl reads the workbook";
    EXPECT_NE(dump->find("sheets\tExport VX"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("Busway A - JTA2500 - 3L+N+PE"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("005 / POS: 3 / IND: A.4 / JTA25EC01 /"), std::string::npos) << *dump;
}

TEST_F(ExportFacilityFixture, DesignationsComeFromTheArticleTableAndAMissingTableLeavesThemEmpty)
{
    RecordingContext engine;
    app.m_pDbfContext = &engine.Context();
    app.m_strArticleDir = qlm::FromUtf8(qlm::test::ShareDir() + "/BD/");
    CExportRun& run = AddLine(L"A");
    // Replaces the part set by AddLine with one that the article table knows, so that the junction
    // rows get a designation as well.
    run.m_parts[10] = L"JTA2500YA4";
    const std::vector<std::wstring> names = Column(Facility(3), 5);
    // Index 3 is the first component, 4 the first junction, 5 the straight, 6 the second junction
    // and 7 the elbow.
    EXPECT_EQ(names[4], L"Fermeture d'extr\u00e9mit\u00e9 2500 A") << "the run's designation on a junction";
    EXPECT_EQ(names[5], L"\u00c9l\u00e9ment droit 3 m 250 A");
    EXPECT_EQ(names[7], L"Coude horizontal 250 A");

    // This folder holds no article table. The export still runs to its end and leaves the
    // designation empty.
    app.m_strArticleDir = dir.Folder();
    const std::vector<std::wstring> empty = Column(Facility(3), 5);
    EXPECT_EQ(empty[5], L"");
}

TEST(FacilityTexts, ConductorsAndStems)
{
    // The text depends on code and range together: 3 is 3L for JRA but 3L+PE for JTA. A pair
    // without a text of its own gives the code back unchanged, as with 6, X, or 4PE for JTA.
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> conductors[] = {
        {L"3", L"JRA", L"3L"},          {L"3", L"JTA", L"3L+PE"},     {L"4", L"JRA", L"3L+N"},
        {L"4PE", L"JRA", L"3L+PE"},     {L"4PE", L"JTA", L"4PE"},     {L"5", L"JSA", L"3L+N+PER"},
        {L"5", L"OZA", L"3L+N+PE(50%CU)"}, {L"6", L"JRA", L"6"},      {L"8", L"JTA", L"3L+PEN+ICWR"},
        {L"X", L"JTA", L"X"}};
    for (const auto& [neutral, catalog, text] : conductors)
        EXPECT_EQ(ConductorText(neutral, catalog), text) << neutral << " " << catalog;
    // The stem runs to the end of the digits after the letters, however many there are. Without
    // digits it is the first five characters, and a shorter reference is returned whole.
    EXPECT_EQ(ReferenceStem(L"JTA25ED11"), L"JTA25");
    EXPECT_EQ(ReferenceStem(L"JTA1600E3"), L"JTA1600");
    EXPECT_EQ(ReferenceStem(L"JTA250E3"), L"JTA250");
    EXPECT_EQ(ReferenceStem(L"JTAXYZW"), L"JTAXY");
    EXPECT_EQ(ReferenceStem(L"JT"), L"JT");
}

// --- The parameter dialog ---

struct VxParamDlgFixture : ExportFacilityFixture {
    int Run(const std::function<void(CDialog&)>& user, bool english = true)
    {
        // DoModal does not return until the dialog is closed, so the user's actions are registered
        // first, and they have to end with a click on OK or Cancel.
        host.OnNextModal(user);
        CVxParamDlg dialog;
        dialog.m_pDoc = &doc;
        // The other name leads to a file that does not exist, for the case without English texts.
        dialog.m_strEnglishFile = english ? dir.File(L"QLM_044.TXT") : dir.File(L"none.TXT");
        return dialog.DoModal();
    }
    static CComboBox& Types(CDialog& dialog)
    {
        // The cast to a reference throws if the control is missing its combo box type, so a wrong
        // id cannot pass unnoticed.
        return dynamic_cast<CComboBox&>(*dialog.GetDlgItem(CVxParamDlg::IDC_TYPE));
    }
};

TEST_F(VxParamDlgFixture, ATypeChosenInFrenchIsStoredInEnglishAndChosenAgain)
{
    std::vector<std::wstring> shown;
    // -2 is neither an entry nor the -1 that a combo box gives for no selection, so a callback
    // that did not run shows up.
    int selected = -2;
    EXPECT_EQ(Run([&](CDialog& dialog) {
                  for (int i = 0; i < Types(dialog).GetCount(); ++i)
                      shown.push_back(Types(dialog).GetLBText(i));
                  selected = Types(dialog).GetCurSel();
                  CHeadlessUser::SelectItem(Types(dialog), 2);
                  CHeadlessUser::ClickDlgItem(dialog, IDOK);
              }),
              IDOK);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Bureau", L"H\u00f4pital", L"Usine", L"Entrep\u00f4t"}));
    EXPECT_EQ(selected, 1) << "Hospital";
    // Entry 2 was chosen as Usine and is stored as the English entry at the same place.
    EXPECT_EQ(*doc.GetDocProp(L"VX_BuildingType"), L"Factory");
    // Opened a second time to show the way back: the stored Factory has to select entry 2. Cancel
    // is enough, as nothing is to be saved.
    Run([&](CDialog& dialog) {
        selected = Types(dialog).GetCurSel();
        CHeadlessUser::ClickDlgItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(selected, 2);
}

TEST_F(VxParamDlgFixture, OkWaitsForTheCityButNotForTheCountry)
{
    doc.SetDocProp(L"VX_BuildingCity", L"");
    // Both values start as the opposite of what is expected, so the test fails if the callback
    // does not run.
    bool before = true;
    bool after = false;
    Run([&](CDialog& dialog) {
        before = dialog.GetDlgItem(IDOK)->IsWindowEnabled();
        CHeadlessUser::TypeDlgItem(dialog, CVxParamDlg::IDC_CITY, L"Lyon");
        // The typed text must enable OK at once, before the field is left. The country was not set
        // by the fixture and does not hold it back.
        after = dialog.GetDlgItem(IDOK)->IsWindowEnabled();
        CHeadlessUser::ClickDlgItem(dialog, IDOK);
    });
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_EQ(*doc.GetDocProp(L"VX_BuildingCity"), L"Lyon");
}

TEST_F(VxParamDlgFixture, EmptyFieldsComeFromTheProjectAndAMissingEnglishFileDoesNotBlock)
{
    for (const wchar_t* name : {L"VX_CustomerName", L"VX_BuildingName", L"VX_BuildingType"})
        doc.SetDocProp(name, L"");
    // The spaces around both values are there to be trimmed: " Ada " and "Ardent " give "Ada -
    // Ardent".
    doc.SetDocProp(L"Client", L" Ada ");
    doc.SetDocProp(L"Societe", L"Ardent ");
    std::wstring customer;
    std::wstring building;
    Run(
        [&](CDialog& dialog) {
            customer = dialog.GetDlgItemText(CVxParamDlg::IDC_CUSTOMER);
            building = dialog.GetDlgItemText(CVxParamDlg::IDC_BUILDING);
            // The stored type was emptied above, and OK needs one, so an entry has to be chosen.
            CHeadlessUser::SelectItem(Types(dialog), 3);
            CHeadlessUser::ClickDlgItem(dialog, IDOK);
        },
        false);
    EXPECT_EQ(customer, L"Ada - Ardent");
    EXPECT_EQ(building, L"PROJ");
    EXPECT_EQ(*doc.GetDocProp(L"VX_BuildingType"), L"Entrep\u00f4t") << "the shown text stands in";
}

} // namespace
