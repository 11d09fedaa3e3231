// The reference window's files: a project saved as ".ref" and opened again
// in a new window, the affair number kept in the settings, a save that fails
// half-way or on a read-only file leaving the old file byte for byte, and
// damaged or missing files refused with their messages.

#include "RefFileGolden.h"
#include "RefWndFixture.h"
#include "platform/archive/CFile.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "pricing/reference/CRefFile.h"

#include <algorithm>
#include <filesystem>

#include <unistd.h>

namespace {

// A file whose writes fail once half of the bytes are written.
class CFailingFile : public CFile {
public:
    // Half of each block reaches the disk before the exception, so a failed save leaves a partly
    // written file behind, which is the case that needs cleaning up. The division rounds down: a
    // write of 5 bytes stores 2, a write of 1 byte stores none.
    void Write(const void* buffer, std::size_t count) override
    {
        CFile::Write(buffer, count / 2);
        ThrowFileException(CFileException::hardIO, GetFilePath());
    }
};

class CFailingRefWnd : public CRefWnd {
protected:
    // The window takes the file it saves through from this hook, so replacing it makes SaveFile
    // run into the failing Write with the rest of the save unchanged.
    std::unique_ptr<CFile> MakeFile() override { return std::make_unique<CFailingFile>(); }
};

class RefWndFileTest : public qlm::test::RefWndFixture {
protected:
    // Fills the window with the golden project's lines and properties.
    void Fill(CRefWnd& wnd)
    {
        const CRefProject golden = qlm::test::GoldenRefProject(true);
        for (const CRefLine& line : golden.m_lines)
            wnd.Form().Model().AppendLine(line);
        // SaveFile carries this number into the NumAff setting. The tests compare it with an unset
        // setting, which reads as 0, and with a higher one of 50.
        wnd.Props().SetProp(L"NumAff", L"12");
        wnd.Props().SetProp(L"Client", L"St\u00e9 Nord");
        wnd.Form().BuildTree(true);
        // Set by hand so that a cleared mark after SaveFile can only come from the save itself.
        wnd.SetModified(true);
    }
    std::wstring LastMessage()
    {
        // With no box shown the result is an empty text, so a comparison with a prompt fails
        // cleanly; calling back() on an empty list would be undefined.
        const auto& boxes = host.Prompts().MessageBoxes();
        return boxes.empty() ? std::wstring() : boxes.back().text;
    }
    static std::wstring Prompt(UINT id, const std::wstring& title)
    {
        // The expected text comes from the same string resource, with the file title filled in, so
        // rewording a message does not break the tests.
        return AfxFormatStrings(AfxLoadString(id), {title});
    }
};

TEST_F(RefWndFileTest, ASavedProjectOpensAgainWithItsLinesAndProperties)
{
    CRefWnd& wnd = Reference();
    Fill(wnd);
    const std::wstring path = dir.File(L"hall.ref");
    // The answer must be queued before SaveFile, because the file dialog opens inside that call.
    host.Prompts().AnswerFileDialog(path);
    ASSERT_TRUE(wnd.SaveFile());
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    const CFileDialogRequest& request = host.Prompts().FileDialogs()[0];
    EXPECT_EQ(request.defaultExt, L"ref");
    EXPECT_NE(request.filter.find(L"*.ref"), std::wstring::npos);
    EXPECT_EQ(request.filter.find(L"*.run"), std::wstring::npos);
    EXPECT_FALSE(wnd.IsModified());
    EXPECT_EQ(wnd.FileTitle(), L"hall.ref");
    EXPECT_EQ(app.GetSetting(L"User", L"NumAff", L"0"), L"12");
    const std::string saved = dir.ReadBytes(L"hall.ref");
    EXPECT_EQ(CRefFile::VersionFor(wnd.MakeProject()), 600);
    // No message box answer is queued here: the save has cleared the modified mark, so the window
    // can go without a question.
    ASSERT_TRUE(frame->LeaveRefMode());

    ASSERT_TRUE(frame->CreateRefWnd(&path));
    // The frame holds its window by the base type, so the cast also proves that a reference window
    // was made.
    auto* back = dynamic_cast<CRefWnd*>(frame->m_pRefWnd);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->IsModified());
    EXPECT_EQ(back->FileTitle(), L"hall.ref");
    ASSERT_EQ(back->Form().Model().LineCount(), 2);
    EXPECT_EQ(back->Form().Model().Line(1).m_strRemark, L"north wall");
    // The slot packs two numbers: 2 in the low 16 bits and 1 in the high ones, 65538 in all. Both
    // halves have to come back from the file.
    EXPECT_EQ(back->Form().Model().Line(1).m_aSlots[150], 2 | (1 << 16));
    EXPECT_EQ(*back->Props().GetProp(L"Client"), L"St\u00e9 Nord");
    EXPECT_NE(back->Form().FindNodeItem(1), nullptr); // the tree shows the lines
    // Writing the reopened project gives as many bytes as the first save; only the lengths are
    // compared here.
    EXPECT_EQ(CRefFile::Write(back->MakeProject()).size(), saved.size());
}

TEST_F(RefWndFileTest, SavingKeepsAHigherAffairNumberOfTheSettings)
{
    // The project filled in below carries 12. The larger of the two numbers stays, so the setting
    // remains 50 after the save.
    app.WriteSetting(L"User", L"NumAff", L"50");
    CRefWnd& wnd = Reference();
    Fill(wnd);
    host.Prompts().AnswerFileDialog(dir.File(L"a.ref"));
    ASSERT_TRUE(wnd.SaveFile());
    EXPECT_EQ(app.GetSetting(L"User", L"NumAff", L"0"), L"50");
}

TEST_F(RefWndFileTest, AFailedSaveLeavesTheOldFileAndTheWindowModified)
{
    const std::wstring path = dir.File(L"old.ref");
    const std::string old = "old contents";
    dir.WriteBytes(L"old.ref", old);
    Reference(); // makes the frame
    // The first window came from the normal factory. It has to be left before the next Reference()
    // so that the new window is made by the factory set below.
    ASSERT_TRUE(frame->LeaveRefMode());
    frame->m_makeRefWnd = [] { return std::make_unique<CFailingRefWnd>(); };
    CRefWnd& wnd = Reference();
    Fill(wnd);
    // A known old date shows whether a failed save puts back the date it may have stamped into the
    // properties.
    wnd.Props().SetProp(L"ModificationDate", L"01/01/2020");
    host.Prompts().AnswerFileDialog(path);
    EXPECT_FALSE(wnd.SaveFile());
    EXPECT_EQ(dir.ReadBytes(L"old.ref"), old);
    EXPECT_TRUE(wnd.IsModified());
    EXPECT_EQ(*wnd.Props().GetProp(L"ModificationDate"), L"01/01/2020");
    EXPECT_EQ(LastMessage(), Prompt(61734, L"old.ref"));
    // The default 0 comes back, so the affair number reaches the settings only when the save
    // succeeds.
    EXPECT_EQ(app.GetSetting(L"User", L"NumAff", L"0"), L"0");
    std::vector<std::string> names;
    // The first configuration load of the process may leave its template
    // "ref_conf.all" beside the configuration: not a temporary file.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename() != "ref_conf.all")
            names.push_back(entry.path().filename().string());
    // The directory iterator gives no fixed order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old.ref", "ref_conf.cfg"})); // no temporary file stays
}

TEST_F(RefWndFileTest, AReadOnlyFileIsNotReplaced)
{
    // Permission bits do not stop the superuser, so the save would succeed and the test would fail
    // for no reason in the code.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes read-only files";
    const std::wstring path = dir.File(L"locked.ref");
    dir.WriteBytes(L"locked.ref", "locked");
    std::filesystem::permissions(dir.Path() / "locked.ref", std::filesystem::perms::owner_read);
    CRefWnd& wnd = Reference();
    Fill(wnd);
    host.Prompts().AnswerFileDialog(path);
    EXPECT_FALSE(wnd.SaveFile());
    EXPECT_EQ(dir.ReadBytes(L"locked.ref"), "locked");
    // A file that cannot be written gets its own message, 61732, while a save that breaks off
    // half-way gives 61734.
    EXPECT_EQ(LastMessage(), Prompt(61732, L"locked.ref"));
    EXPECT_TRUE(wnd.IsModified());
}

TEST_F(RefWndFileTest, DamagedAndMissingFilesAreRefused)
{
    std::string truncated = qlm::test::ReadRefGolden("Ref521.hex");
    // Dropping the last three bytes keeps the start of a real file, so the damage shows only when
    // the reader runs out of data.
    truncated.resize(truncated.size() - 3);
    dir.WriteBytes(L"short.ref", truncated);
    dir.WriteBytes(L"other.ref", "\x06 not a reference file");
    const std::pair<const wchar_t*, UINT> cases[] = {
        {L"short.ref", 61728}, {L"other.ref", 61728}, {L"missing.ref", 61729}};
    // Opening and leaving once makes the frame and clears its window pointer, so the null check in
    // each round tells that the refused file left no window behind.
    Reference();
    ASSERT_TRUE(frame->LeaveRefMode());
    for (const auto& [name, prompt] : cases) {
        SCOPED_TRACE(qlm::ToUtf8(name));
        const std::wstring path = dir.File(name);
        EXPECT_FALSE(frame->CreateRefWnd(&path));
        EXPECT_EQ(LastMessage(), Prompt(prompt, name));
        EXPECT_EQ(frame->m_pRefWnd, nullptr);
    }
}

} // namespace
