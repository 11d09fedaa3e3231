// The CSV and XML exports of the reference window: per line and compiled,
// through the save dialog into UTF-16LE files, fields quoted where CSV
// needs it, XML escaped; the exported length of a JBX line. The files are
// left under build/test-artifacts/pricing/ for a person (or csv and
// xmllint) to read.

#include "platform/base/Utf16.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/RefExports.h"
#include "RefWndFixture.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qlm::test {
namespace {

// Filled prepares a window with two computed lines, Export runs an export through the scripted
// dialog and gives back the decoded file, and Lines cuts a CSV into rows. What is exported follows
// the node selected in the form, so a test changes the selection to change the export.
class RefExportsTest : public RefWndFixture {
protected:
    // Gives two JNA lines of family 2 that differ only in label and in counter 3, with 6 and 2. A
    // compiled export can therefore add them up to 8.
    CRefWnd& Filled()
    {
        CRefWnd& wnd = Reference();
        CRefDlg& form = wnd.Form();
        CRefLine line;
        line.m_nFamily = 2;
        line.m_nKind = kRefKindJNA;
        line.m_nRating = 160;
        line.m_nConductors = 1;
        line.m_nArrangement = 0;
        line.m_nLength = 18;
        line.m_aCounters[0] = 1;
        line.m_aCounters[3] = 6;
        line.m_aCounters[9] = 7;
        // The label has a semicolon, an ampersand and quotes, so the same line tests both the
        // quoting of CSV and the escaping of XML.
        line.m_strLabel = L"Hall; north & \"east\"";
        form.Model().AppendLine(line);
        line.m_strLabel = L"Store";
        line.m_aCounters[3] = 2;
        form.Model().AppendLine(line);
        // The lines are computed and the tree built before a node is selected. The checks here are
        // EXPECT because gtest allows ASSERT only in functions that return nothing.
        EXPECT_TRUE(form.ComputeLines(-1, 0));
        form.BuildTree(true);
        EXPECT_TRUE(form.SelectNode(CRefFormModel::FamilyNode(2)));
        return wnd;
    }
    std::wstring Export(CRefWnd& wnd, const char* name, bool xml, bool compiled)
    {
        const std::filesystem::path path = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing" / name;
        std::filesystem::create_directories(path.parent_path());
        // The answer must be scripted before the export starts, since the dialog opens inside the
        // call and counts as cancelled without one.
        host.Prompts().AnswerFileDialog(qlm::FromUtf8(path.string()));
        if (xml)
            wnd.ExportXml(compiled);
        else
            wnd.ExportCsv(compiled);
        // Binary mode keeps the byte order mark and the CR LF pairs as they were written, and the
        // checks below depend on both.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        EXPECT_TRUE(qlm::HasUtf16Bom(data));
        return qlm::DecodeUtf16LE(data);
    }
    // Splits at CR LF only, so a bare line feed inside a field does not end a row. Text after the
    // last CR LF is not returned: "a", CR LF, "b" gives just "a".
    static std::vector<std::wstring> Lines(const std::wstring& text)
    {
        std::vector<std::wstring> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
};

TEST_F(RefExportsTest, TheCsvOfTwoLinesHasOneTitleRowThenADescriptionAndItemsPerLine)
{
    CRefWnd& wnd = Filled();
    const std::wstring csv = Export(wnd, "ref-lines.csv", false, false);
    ASSERT_EQ(host.Prompts().FileDialogs().back().defaultExt, L"CSV");
    const std::vector<std::wstring> lines = Lines(csv);
    // Stops the test here if rows are missing, as the first row is used below as the title row.
    ASSERT_GE(lines.size(), 4u);
    int descriptions = 0;
    int titles = 0;
    for (const std::wstring& line : lines) {
        if (line.find(L"Hall") != std::wstring::npos || line.find(L"Store") != std::wstring::npos)
            ++descriptions;
        if (line.find(L"JNA160E3") != std::wstring::npos) {
            // Each row with this part number must have as many columns as the title row. The count
            // of plain semicolons is enough because the label with its own semicolon stands in the
            // description row.
            EXPECT_EQ(std::count(line.begin(), line.end(), L';'), std::count(lines[0].begin(), lines[0].end(), L';'));
        }
    }
    // Counts the rows equal to the first one, so a title repeated for the second line would give
    // 2.
    for (const std::wstring& line : lines)
        titles += line == lines[0] ? 1 : 0;
    EXPECT_EQ(descriptions, 2);
    EXPECT_EQ(titles, 1);
    // The whole field is put in quotes because of the semicolon, and each quote inside is doubled.
    EXPECT_NE(csv.find(L"\"" + CRefFormModel().m_text(32059) + L" - " + CRefFormModel().m_text(32062) +
                       L" - Hall; north & \"\"east\"\"\""),
              std::wstring::npos)
        << "a field with ';' and quotes is quoted";
}

TEST_F(RefExportsTest, TheXmlEscapesItsTextsAndTheCompiledBlockNamesTheNode)
{
    CRefWnd& wnd = Filled();
    const std::wstring xml = Export(wnd, "ref-lines.xml", true, false);
    // A result of 0 from rfind with position 0 means that the text begins with this, with no mark
    // or blank in front.
    EXPECT_EQ(xml.rfind(L"<SectionConfiguration Code=\"Merquin\" NomConfigurateur=\"", 0), 0u);
    EXPECT_NE(xml.find(L"<Description>" + CRefFormModel().m_text(32059) +
                       L" - JNA - Hall; north &amp; &quot;east&quot;</Description>"),
              std::wstring::npos);
    EXPECT_NE(xml.find(L"\t\t\t\t\t<PartNumber>JNA160E3</PartNumber>"), std::wstring::npos);
    EXPECT_NE(xml.find(L"<Quantity>6</Quantity>"), std::wstring::npos);
    // The closing tag has 23 characters and CR LF makes 25, so nothing may follow the root
    // element.
    EXPECT_EQ(xml.substr(xml.size() - 25), L"</SectionConfiguration>\r\n");

    const std::wstring compiled = Export(wnd, "ref-compiled.xml", true, true);
    // The compiled block is described by the family alone, without the kind and label that a
    // single line carries.
    EXPECT_NE(compiled.find(L"<Description>" + CRefFormModel().m_text(32059) + L"</Description>"), std::wstring::npos);
    EXPECT_NE(compiled.find(L"<Quantity>8</Quantity>"), std::wstring::npos) << "6 + 2 straight lengths";
    EXPECT_NE(compiled.find(L"<Discount>1000</Discount>"), std::wstring::npos);
}

TEST_F(RefExportsTest, ACancelledDialogWritesNothing)
{
    CRefWnd& wnd = Filled();
    wnd.ExportCsv(false); // no answer scripted: the dialog is cancelled
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Untitled.csv"));
}

TEST_F(RefExportsTest, TheProposedFileNameSaysWhatIsExported)
{
    CRefWnd& wnd = Filled();
    const CRefFormModel& model = wnd.Form().Model();
    // The proposed name is built on the window title without its ".ref", so the ending is taken
    // off here before the parts are added.
    std::wstring base = wnd.FileTitle();
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, L".ref") == 0)
        base.erase(base.size() - 4);
    const std::wstring family = model.m_text(32059);
    // The family selected: its lines, per line and compiled.
    Export(wnd, "ref-family.csv", false, false);
    // This is the name the dialog was opened with. The file itself goes to the path scripted in
    // Export, so the two differ.
    EXPECT_EQ(host.Prompts().FileDialogs().back().fileName, base + L" - " + family + L".csv");
    Export(wnd, "ref-family.xml", true, true);
    EXPECT_EQ(host.Prompts().FileDialogs().back().fileName, base + L" - " + family + L".xml");
    // One line selected: that line alone.
    ASSERT_TRUE(wnd.Form().SelectNode(1));
    const std::wstring csv = Export(wnd, "ref-line.csv", false, true);
    EXPECT_EQ(host.Prompts().FileDialogs().back().fileName, base + L" - " + family + L" - JNA - Store.csv");
    EXPECT_EQ(csv.find(L"Hall"), std::wstring::npos) << "the other line is not exported";
    // The whole project: its title alone.
    ASSERT_TRUE(wnd.Form().SelectNode(CRefFormModel::kNodeRoot));
    Export(wnd, "ref-project.csv", false, false);
    EXPECT_EQ(host.Prompts().FileDialogs().back().fileName, base + L".csv");
}

TEST(RefExportTextTest, TheFileNameOfEachNode)
{
    CRefFormModel model;
    // Each text becomes its own number, so the expected names do not depend on the wording of the
    // texts; family 3 shows as 32060.
    model.m_text = [](unsigned id) { return std::to_wstring(id); };
    CRefLine line;
    line.m_nFamily = 3;
    line.m_nKind = kRefKindJBA;
    line.m_strLabel = L"Hall 2/3: \"east\"";
    model.AppendLine(line);
    // The ending of the title is dropped in either case, and a title without one is used whole. In
    // the label the slash, the colon and the quotes each become an underscore, since a file name
    // cannot hold them on Windows.
    const struct {
        int node;
        const wchar_t* title;
        const wchar_t* extension;
        const wchar_t* name;
    } cases[] = {
        {CRefFormModel::kNodeRoot, L"Offices.REF", L"csv", L"Offices.csv"},
        {CRefFormModel::FamilyNode(3), L"Offices.ref", L"csv", L"Offices - 32060.csv"},
        {CRefFormModel::KindNode(3, kRefKindJBA), L"Offices", L"xml", L"Offices - 32060 - JBA.xml"},
        {0, L"Offices.ref", L"csv", L"Offices - 32060 - JBA - Hall 2_3_ _east_.csv"},
    };
    for (const auto& c : cases) {
        model.SetSelectedNode(c.node);
        EXPECT_EQ(RefExportFileName(model, c.title, c.extension), c.name) << c.node;
    }
}

TEST(RefExportTextTest, EscapingAndLengths)
{
    EXPECT_EQ(EscapeXml(L"a&b<c>'d\"e"), L"a&amp;b&lt;c&gt;&apos;d&quot;e");
    EXPECT_EQ(EscapeXml(std::wstring(L"x\x01y\x1Fz\tq")), L"xyz\tq") << "characters XML 1.0 forbids are dropped";
    EXPECT_EQ(RefCsvField(L"plain"), L"plain");
    EXPECT_EQ(RefCsvField(L"two\nlines"), L"\"two\nlines\"");
    CRefLine line;
    line.m_nKind = kRefKindJBX;
    line.m_nLength = 12;
    // The first digit of a code is not part of the length; the digits after it are the decimals,
    // filled up to two. So 15 and 150 both give 12.50, 153 gives 12.53, and code 0 leaves the
    // whole number alone.
    const std::pair<int, const wchar_t*> cases[] = {{0, L"12"}, {15, L"12.50"}, {150, L"12.50"}, {153, L"12.53"}};
    for (const auto& [code, text] : cases) {
        line.m_aCounters[36] = code;
        EXPECT_EQ(RefExportLength(line), text) << code;
    }
}

} // namespace
} // namespace qlm::test
