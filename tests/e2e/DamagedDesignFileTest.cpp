// A damaged ".run" opened while a design is being worked on: the program
// says so in a message of its own, the open design keeps its runs, bill of
// materials and state, and the program goes on working.

#include "DesignFlowFixture.h"

#include <random>

namespace {

using namespace qlm::test;

using DamagedDesignFile = DesignFlowFixture;

TEST_F(DamagedDesignFile, OpeningItGivesAMessageAndLeavesTheOpenDesignUntouched)
{
    ASSERT_TRUE(app.InitInstance());
    CPavinDoc* doc = ActiveDesign();
    ASSERT_NE(doc, nullptr);
    CPavinView* view = ViewOf(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
    DrawClosedRun(*doc, *view, {C3DPoint(0, -3000, 0), C3DPoint(2500, 0, 0)});
    ASSERT_TRUE(Calculate(*view).empty());
    const std::filesystem::path good = E2eArtifacts() / "damaged-source.run";
    ASSERT_TRUE(doc->OnSaveDocument(qlm::FromUtf8(good.string())));
    doc->SetModifiedFlag(true);
    const std::string bytes = FileBytes(good);
    ASSERT_GT(bytes.size(), 64u);

    std::mt19937 random(20261215);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    std::string flipped = bytes;
    for (std::size_t i = bytes.size() / 3; i < bytes.size(); i += 7)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"truncated at half", bytes.substr(0, bytes.size() / 2)},
        {"truncated in the header", bytes.substr(0, 10)},
        {"random bytes", noise},
        {"flipped bytes", flipped},
        {"empty", ""},
    };

    const std::vector<std::wstring> bill = Bill(*doc);
    const int runs = doc->GetRunCount();
    const std::size_t elements = doc->GetCurrentRun()->GetElements().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path damaged = E2eArtifacts() / "damaged.run";
        {
            std::ofstream out(damaged, std::ios::binary | std::ios::trunc);
            out << c.content;
        }
        host.Prompts().Clear();
        CDocument* opened = app.OpenDocumentFile(qlm::FromUtf8(damaged.string()));
        host.PumpMessages();

        EXPECT_EQ(opened, nullptr) << "no document for a damaged file";
        const std::vector<CMessageBoxRequest>& boxes = host.Prompts().MessageBoxes();
        ASSERT_FALSE(boxes.empty()) << "the user is told";
        EXPECT_FALSE(boxes.front().text.empty());
        EXPECT_EQ(boxes.front().text.find(L"MSG_"), std::wstring::npos) << qlm::ToUtf8(boxes.front().text);
        EXPECT_EQ(boxes.front().text.find(L"article"), std::wstring::npos)
            << "a design's own message, not the article import's: " << qlm::ToUtf8(boxes.front().text);

        // The open design: still the active one, the same runs, elements,
        // bill of materials and modified state.
        EXPECT_EQ(ActiveDesign(), doc);
        EXPECT_EQ(doc->GetRunCount(), runs);
        EXPECT_EQ(doc->GetCurrentRun()->GetElements().size(), elements);
        EXPECT_EQ(Bill(*doc), bill);
        EXPECT_TRUE(doc->IsModified());
    }

    // Still usable: the design calculates again and a good file opens.
    host.Prompts().Clear();
    EXPECT_TRUE(Calculate(*view).empty());
    EXPECT_EQ(Bill(*doc), bill);
    CDocument* reopened = app.OpenDocumentFile(qlm::FromUtf8(good.string()));
    host.PumpMessages();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
    auto* design = dynamic_cast<CPavinDoc*>(reopened);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(Bill(*design), bill);
}

} // namespace
