// New design documents from the model file: what the model gives, what the
// new document and the recent-file list look like afterwards, and the
// fall-backs when there is no model or it does not open.
#include "app/NewFromModel.h"
#include "bom/CBOMGrid.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/DocumentBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace qlm::test;

// Number shared by the template and its seven-part string in the fixture's constructor; the two
// have to agree for the template to find its names and the .run extension.
constexpr UINT kDesignTemplate = 129;

// The design child frame: the design view above the bill-of-materials view.
class CDesignChildFrame : public CMDIChildWnd {
protected:
    bool OnCreateClient(CCreateContext* context) override
    {
        // The copy is taken before the first view's factory is set, so both panes get the same
        // document context but each its own view class. The design view is made first, which makes
        // the bill-of-materials view number 1 of the document, where BomView looks for it.
        CCreateContext second = *context;
        context->m_newViewClass = [] { return std::make_unique<CDesignViewStandIn>(); };
        second.m_newViewClass = [] { return std::make_unique<CBomViewStandIn>(); };
        return CreateView(context, AFX_IDW_PANE_FIRST) && CreateView(&second, AFX_IDW_PANE_FIRST + 1);
    }
};

// Uses one factor for the input, output and base coefficients. UnitEntry(L"1", L"in", L"25.4")
// gives the input text "%f|in", the output text "%.0f|in" and 25.4 three times.
CDimUnitEntry UnitEntry(const wchar_t* idd, const wchar_t* symbol, const wchar_t* factor)
{
    CDimUnitEntry entry;
    entry.m_strIdd = idd;
    entry.m_strInputStr = std::wstring(L"%f|") + symbol;
    entry.m_strInputCoef = factor;
    entry.m_strOutputStr = std::wstring(L"%.0f|") + symbol;
    entry.m_strOutputCoef = factor;
    entry.m_strBaseCoef = factor;
    return entry;
}

// The members are built in this order and destroyed in reverse: program is made from dir, and the
// temporary folder outlives the host and the application that use files in it.
struct ModelFixture : ::testing::Test {
    TempDir dir;
    CHeadlessHost host;
    CDesignTestApp app;
    CMDIFrameWnd* main = nullptr;
    // Ends in a slash because the tests append the file name directly.
    std::wstring program = dir.Folder() + L"bin/";

    ModelFixture()
    {
        std::filesystem::create_directories(dir.Path() / "bin");
        app.m_strings[kDesignTemplate] =
            L"\nProject\nProject\nQuillmar Files (*.run)\n.run\nQuillmar.Document\nQuillmar Document";
        // Two systems, so that the model's system 1 can be told from system 0, which a new
        // document starts with.
        app.m_units = {UnitEntry(L"0", L"mm", L"1"), UnitEntry(L"1", L"in", L"25.4")};
        // The profile is named before the recent-file list is loaded, so the list belongs to the
        // temporary folder. Recent() dereferences that list and so depends on
        // LoadStdProfileSettings having run.
        app.m_strProfileName = dir.File(L"QLM.INI");
        app.LoadStdProfileSettings(5);
        // The view factory stays empty because CDesignChildFrame creates both views itself.
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(kDesignTemplate, CreateObjectOf<CPavinDoc>(),
                                                               [] { return std::make_unique<CDesignChildFrame>(); },
                                                               CViewFactory()));
        auto frame = std::make_unique<CMDIFrameWnd>();
        main = frame.get();
        main->CreateFrame(L"Quillmar", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr);
        // From here the frame owns itself; main is a plain pointer to it and must not be deleted.
        main->OwnSelf(std::move(frame));
        app.m_pMainWnd = main;
    }
    ~ModelFixture() override
    {
        // Done in the destructor's body, while the application and the host still exist; the
        // members go only after it.
        if (main->HasWindow())
            main->DestroyWindow();
    }

    // A model of unit system 1 with a name, a comment and a quantity column
    // in its run's grid.
    void WriteModel(const std::wstring& path)
    {
        // A local document that is not opened through the application, so writing a model adds
        // nothing to OpenDocuments.
        CPavinDoc model;
        DesignViews views;
        views.Attach(model);
        model.OnNewDocument();
        model.SetUnitSystem(1);
        model.SetDocProp(L"Name", L"Model project");
        model.SetDocProp(L"Comment", L"Made from the model");
        // A new bill has three columns; this one makes four, the count by which the tests
        // recognise the model's grid.
        model.GetRun(0)->GetBill().InsertColumn(2, CBOMGrid::kindQuantity, L"Qty");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // WriteBytes takes a name relative to the temporary folder, so path must start with
        // dir.Folder(): for the default model "bin/model.run" remains.
        dir.WriteBytes(path.substr(dir.Folder().size()), StoreDocument(model));
    }

    int OpenDocuments() { return app.GetDocManager()->GetOpenDocumentCount(); }
    CRecentFileList& Recent() { return *app.GetRecentFileList(); }
    // The reference cast throws std::bad_cast if view 1 is of another class, so a changed pane
    // order shows at once.
    static CBomViewStandIn& BomView(CPavinDoc& doc) { return dynamic_cast<CBomViewStandIn&>(*doc.GetView(1)); }
};

TEST_F(ModelFixture, NewDocumentTakesTheModelsSettings)
{
    WriteModel(program + L"model.run");
    // An entry from before, so that taking the model out of the list can be told from emptying the
    // list.
    app.AddToRecentFileList(dir.File(L"earlier.run"));
    EXPECT_EQ(DefaultModelPath(program), program + L"model.run");

    CPavinDoc* doc = NewDocumentFromModel(app, program);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetUnitSystemId(), 1);
    EXPECT_EQ(*doc->GetDocProp(L"Name"), L"Model project");
    EXPECT_EQ(*doc->GetDocProp(L"Comment"), L"Made from the model");
    EXPECT_EQ(doc->GetRun(0)->GetBill().GetColumnCount(), 4);
    // The view's own grid is checked as well as the document's, since the model's column has to
    // reach both.
    EXPECT_EQ(BomView(*doc).m_project.GetColumnCount(), 4);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().empty());
    // The model's own window is gone, and so is the model from the list.
    EXPECT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(main->GetActiveDocument(), doc);
    ASSERT_EQ(Recent().GetCount(), 1);
    EXPECT_EQ(Recent()[0], dir.File(L"earlier.run"));
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
}

TEST_F(ModelFixture, WithoutAModelTheNewDocumentKeepsItsDefaults)
{
    EXPECT_EQ(DefaultModelPath(program), L"");
    struct Case {
        const char* name;
        // A null chooser stands for no dialog at all; one that returns an empty optional stands
        // for a cancelled dialog. Both must end in the same defaults.
        ModelChooser chooser;
    } cases[] = {
        {"no model beside the program", nullptr},
        {"model dialog cancelled", [] { return std::optional<std::wstring>(); }},
    };
    for (const Case& c : cases) {
        CPavinDoc* doc = NewDocumentFromModel(app, program, c.chooser);
        ASSERT_NE(doc, nullptr) << c.name;
        EXPECT_EQ(doc->GetUnitSystemId(), 0) << c.name;
        EXPECT_EQ(doc->GetDocProp(L"Name"), nullptr) << c.name;
        EXPECT_EQ(doc->GetRun(0)->GetBill().GetColumnCount(), 3) << c.name;
        EXPECT_FALSE(doc->IsModified()) << c.name;
        EXPECT_EQ(Recent().GetCount(), 0) << c.name;
        // Closed so that the second case also starts with no document open.
        doc->OnCloseDocument();
    }
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
}

TEST_F(ModelFixture, ChosenModelIsApplied)
{
    WriteModel(program + L"model.run");
    const std::wstring chosen = dir.File(L"models/Imperial.run");
    WriteModel(chosen);
    // The chooser's path is used although a default model exists too; neither of the two files may
    // end up in the recent-file list.
    CPavinDoc* doc = NewDocumentFromModel(app, program, [&] { return std::optional(chosen); });
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(*doc->GetDocProp(L"Name"), L"Model project");
    EXPECT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(Recent().GetCount(), 0);
}

TEST_F(ModelFixture, ModelAlreadyOpenStaysOpenAndTheNewDocumentIsActive)
{
    const std::wstring path = program + L"model.run";
    WriteModel(path);
    // Opened through the application, as a user would, which also enters it in the recent-file
    // list.
    CDocument* open = app.OpenDocumentFile(path);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(main->GetActiveDocument(), open);

    CPavinDoc* doc = NewDocumentFromModel(app, program);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(*doc->GetDocProp(L"Comment"), L"Made from the model");
    // The model's document and the new one: applying the model must not close a document that was
    // open before.
    EXPECT_EQ(OpenDocuments(), 2);
    EXPECT_EQ(main->GetActiveDocument(), doc);
    // The user opened the model: it stays in the list.
    ASSERT_EQ(Recent().GetCount(), 1);
    EXPECT_EQ(Recent()[0], path);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ModelFixture, ModelThatDoesNotOpenLeavesAnEmptyNewDocument)
{
    // The length is given because the bytes contain zeros; built from the literal alone, the
    // string would end after four bytes.
    dir.WriteBytes(L"bin/model.run", std::string("\x58\x02\x6f\x02\x00\x00", 6));
    CPavinDoc* doc = NewDocumentFromModel(app, program);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(host.Prompts().MessageBoxes().size(), 1u); // the failed open
    EXPECT_EQ(doc->GetUnitSystemId(), 0);
    EXPECT_EQ(doc->GetDocProp(L"Name"), nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(main->GetActiveDocument(), doc);
    EXPECT_EQ(Recent().GetCount(), 0);
}

} // namespace
