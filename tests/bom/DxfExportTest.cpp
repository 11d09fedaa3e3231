// The design view's DXF export (command 33004): the file dialog it
// asks, the drawing of the view recorded into the chosen file on the layers
// of the element drawing, a file replaced only once the new one is whole,
// and the ways out (cancelled, a file that cannot be created).

#include "bom/CDxfRecorder.h"
#include "document/CPavinDoc.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CCreateContext.h"
#include "platform/core/Messages.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CRun.h"
#include "view/CPavinView.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/EditingDoc.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include "DxfReading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using namespace qlm::test;

// Runs the export from the command down to the bytes on disk. The test queues its answers to the
// prompts first; the view then asks for a file name, turns on the shared recorder, draws itself
// into it and puts the finished file in place. Afterwards the tests look at the prompts that were
// shown, the folder's contents and the file's pairs of group code and value. Whatever the outcome,
// the recorder must be off again at the end.
constexpr unsigned kDrawingCommand = 33004;

struct DxfExport : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    TempDir dir;
    // An initialiser used for its effect: it has to run after the application and the folder
    // exist, and before the next member builds the document. Moving this line would change what
    // the document finds when it is built.
    bool prepared = PrepareDataFolder();
    CEditingDoc ed;
    CPavinDoc& doc = ed.doc;
    CWnd parent;
    CPavinView view;
    CBomViewStandIn bom;

    bool PrepareDataFolder()
    {
        std::filesystem::create_directories(dir.Path() / "QLM77");
        std::filesystem::create_directories(dir.Path() / "out");
        // The folder must exist on disk before the application is pointed at it; the path ends in
        // a slash, so that file names can be appended directly.
        app.m_strDataDir = dir.Folder() + L"QLM77/";
        app.m_ranges.insert(L"JTA");
        return true;
    }

    DxfExport()
    {
        doc.m_bAutoDelete = false;
        parent.CreateEx(0, L"", L"Design", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        view.Create(&parent, 1, &context, CRect(0, 0, 800, 600));
        view.ShowWindow(SW_SHOW);
        doc.AddView(&bom);
        ed.Line(*ed.start, 4, 3, 1000);
        // The extent has the 4:3 shape of the 800 x 600 window, 10 units to the pixel both ways.
        doc.SetViewCentre(CPoint(1500, 0));
        doc.SetViewExtent(CSize(8000, 6000));
        // The name the dialog offers is put together from this path and the run's name: PROJ and B
        // give "PROJ - B.dxf", in the folder of the project file.
        doc.SetPathName((dir.Path() / "out" / "PROJ.run").wstring(), false);
        ed.run->SetProp(L"Name", L"B");
        bom.AddGrid(*ed.run, L"B", 0);
    }
    ~DxfExport() override
    {
        // There is one recorder for the whole program. A test that stops halfway could leave it
        // recording, and the next test's drawing would go into it.
        CDxfRecorder::Get().SetRecording(false);
        // The view's window goes before its parent's, and both go while the document and the host
        // still exist.
        view.DestroyWindow();
        parent.DestroyWindow();
    }

    std::filesystem::path Out(const char* name) const { return dir.Path() / "out" / name; }
    // Takes the same route as a menu command; the result tells whether a handler took it.
    bool Command(unsigned id) { return view.OnCmdMsg(id, CN_COMMAND, nullptr, false); }
    bool Enabled(unsigned id)
    {
        // The handler writes its answer into this object. The expectation below fails if no
        // handler knows the id, so a missing one is not mistaken for a disabled command.
        CCmdUI ui(id);
        EXPECT_TRUE(CDesignCommandStates([this] { return &doc; }).OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, false));
        return ui.m_bEnabled;
    }
    // The LAYER table's entries: name and colour number.
    static std::map<std::string, std::string> LayerColours(const std::vector<std::string>& lines)
    {
        std::map<std::string, std::string> colours;
        // The lines come in pairs, a group code and then its value, hence the step of two. An
        // entry starts with code 0 and the value LAYER; the table's own name stands under code 2
        // and does not match.
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            if (lines[i] != "0" || lines[i + 1] != "LAYER")
                continue;
            std::string name;
            // Reads up to the next code 0, where another entry begins. The name (code 2) must come
            // before the colour (code 62), as the colour is stored under the name read so far.
            for (std::size_t j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2) {
                if (lines[j] == "2")
                    name = lines[j + 1];
                else if (lines[j] == "62")
                    colours[name] = lines[j + 1];
            }
        }
        return colours;
    }
    std::vector<std::string> FolderContents() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "out"))
            names.push_back(entry.path().filename().string());
        // The directory gives its entries in no fixed order; sorting makes the lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DxfExport, TheCommandAsksForADxfNameAndRecordsTheViewOnItsLayers)
{
    EXPECT_TRUE(Enabled(kDrawingCommand));
    const std::filesystem::path path = Out("PROJ - B.dxf");
    // The answer has to be waiting before the command runs, because the dialog is answered inside
    // the call.
    host.Prompts().AnswerFileDialog(path.wstring());
    ASSERT_TRUE(Command(kDrawingCommand));
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    const CFileDialogRequest& asked = host.Prompts().FileDialogs().front();
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.fileName, L"PROJ - B.dxf");
    EXPECT_EQ(asked.filter, L"dxf (*.dxf)|*.dxf||");
    EXPECT_EQ(asked.defaultExt, L"dxf");
    EXPECT_EQ(asked.initialDir, (dir.Path() / "out").wstring() + L"/");
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty()) << "a name of the document's pattern is taken at once";
    EXPECT_FALSE(CDxfRecorder::Get().IsRecording());
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"PROJ - B.dxf"}) << "no temporary file is left";

    const std::vector<std::string> lines = DxfLines(dir.ReadBytes(L"out/PROJ - B.dxf"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "EOF");
    // Code 8 names the layer an entity lies on, so counting its values counts entities by layer.
    const std::vector<std::string> layers = DxfValues(lines, "8");
    EXPECT_GT(CountOf(layers, "RUN"), 4u) << "the elements' faces";
    EXPECT_EQ(CountOf(layers, "0"), 4u) << "the frame";
    // The boxes' layer and the labels' layers with their colour numbers:
    // the branch dimensions and the run information block.
    const std::map<std::string, std::string> colours = LayerColours(lines);
    // The whole map is compared, so a layer too many fails the test just as a missing or
    // recoloured one does.
    EXPECT_EQ(colours, (std::map<std::string, std::string>{{"RUN", "7"}, {"DIMS1", "7"}, {"INFO", "2"}}));
    const std::vector<std::string> xs = DxfValues(lines, "10");
    // Code 10 is the x where a line starts. Of the four frame lines, drawn round the view, two
    // start at the right edge.
    EXPECT_EQ(CountOf(xs, "9988"), 2u) << "the frame of an 800 x 600 view";
    // Every entity lies in the frame.
    for (const char* code : {"10", "11", "20", "21"}) {
        // Codes 10 and 11 are x values and 20 and 21 are y values, so the first digit picks the
        // limit: 9988 across or 7488 up. One unit below 0 is allowed.
        for (const std::string& v : DxfValues(lines, code)) {
            const int n = std::stoi(v);
            EXPECT_GE(n, -1) << code;
            EXPECT_LE(n, code[0] == '1' ? 9988 : 7488) << code;
        }
    }
    // A second opinion from an independent DXF reader, taken only where it is installed. The copy
    // goes to the build's artifact folder and replaces that of an earlier run.
    if (HasEzdxf()) {
        const std::filesystem::path artifacts = qlm::test::BinaryDir() + "/test-artifacts/dxf";
        std::filesystem::create_directories(artifacts);
        std::filesystem::copy_file(path, artifacts / "export.dxf", std::filesystem::copy_options::overwrite_existing);
        const auto read = ReadWithEzdxf(path.string());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->find("errors"), std::string::npos) << *read;
        EXPECT_NE(read->find("RUN"), std::string::npos) << *read;
    }
}

// The old content is shorter than a drawing and unlike one, so any of it left at the start would
// show. The export is called directly here, without the command.
TEST_F(DxfExport, AnExistingFileIsReplacedWhole)
{
    const std::filesystem::path path = Out("PROJ - B.dxf");
    dir.WriteBytes(L"out/PROJ - B.dxf", "old drawing");
    host.Prompts().AnswerFileDialog(path.wstring());
    view.ExportView(CRect(), 1);
    const std::string bytes = dir.ReadBytes(L"out/PROJ - B.dxf");
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // file begins with the header section.
    EXPECT_EQ(bytes.rfind("0\r\nSECTION\r\n2\r\nHEADER\r\n", 0), 0u);
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"PROJ - B.dxf"});
}

// Cancelling ends the export without a word, whereas a file that cannot be created is reported.
TEST_F(DxfExport, CancellingOrAFileThatCannotBeCreatedWritesNothing)
{
    host.Prompts().CancelFileDialog();
    view.ExportView(CRect(), 1);
    EXPECT_TRUE(FolderContents().empty());
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());

    // A folder that does not exist: asked about (outside the pattern), then
    // the file cannot be created.
    const std::filesystem::path missing = dir.Path() / "missing" / "drawing.dxf";
    host.Prompts().AnswerFileDialog(missing.wstring());
    // This answers the first box, the question about a name outside the pattern. The second box
    // reports the failure and must name the full path.
    host.Prompts().AnswerMessageBox(IDOK);
    view.ExportView(CRect(), 1);
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 2u);
    EXPECT_NE(host.Prompts().MessageBoxes()[1].text.find(missing.wstring()), std::wstring::npos);
    EXPECT_FALSE(CDxfRecorder::Get().IsRecording());
    // The export must not create the missing folder to make the name work.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

} // namespace
