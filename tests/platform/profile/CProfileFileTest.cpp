/*
 * Checks how an INI-style settings file is looked up, rewritten in place and followed when
 * something else changes it on disk. The tests put raw bytes into a temporary folder of their own,
 * act through CProfileFile, and then compare either the values returned or the complete bytes of
 * the file. The byte comparisons matter most: they pin line order, line ends, encoding and the
 * spelling of keys, which a value look-up alone would not show. Permission tests work on real file
 * modes and, under the superuser, on a child process with fewer rights.
 */
#include "platform/profile/CProfileFile.h"

#include "platform/base/Utf16.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using qlm::CProfileFile;

// The odd lines each serve a check: Copper occurs twice, Design has a second section that differs
// only in case, and the name holds the single byte 0xE9. The text ends with a line break inside
// [User], so a key added there is expected at the very end. Changing a line here affects the byte
// comparisons further down as well as the reading table.
const char* const kSettings =
    "; a comment=not a key\r\n"
    "[Design]\r\n"
    "Copper=1\r\n"
    "  jointdebord = 10  \r\n"
    "Copper=2\r\n"
    "Empty=\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Letters=abc\r\n"
    "\r\n"
    "[design]\r\n"
    "Second=yes\r\n"
    "[User]\r\n"
    "Name=Ren\xe9\r\n";

struct ReadCase {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* expected;
};

// The parameter selects the encoding: false stores the text as 8-bit bytes, true as UTF-16LE. Both
// runs share one table of expectations, so the rules must not depend on how the file is stored.
class ProfileRead : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            // The same text as UTF-16LE with the mark.
            std::wstring wide;
            // The step through unsigned char keeps 0xE9 at 233; a signed char would be extended to
            // a negative number and give a wrong wide character. Widening byte by byte works
            // because this text holds only ASCII and that one Latin-1 letter.
            for (const char* p = kSettings; *p; ++p)
                wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
            dir.WriteBytes(L"QLM.INI", qlm::EncodeUtf16LE(wide, true));
        } else {
            dir.WriteBytes(L"QLM.INI", kSettings);
        }
    }
    qlm::test::TempDir dir;
};

TEST_P(ProfileRead, FollowsThePrivateProfileRules)
{
    CProfileFile file(dir.File(L"QLM.INI"));
    const ReadCase cases[] = {
        {L"Design", L"Copper", L"1"},          // first of two keys wins
        {L"DESIGN", L"COPPER", L"1"},          // case of section and key
        {L"Design", L"JointDebord", L"10"},    // blanks around key and value
        {L"Design", L"Empty", L""},            // present but empty
        {L"Design", L"Quoted", L"  spaced  "}, // quotes removed
        {L"Design", L"Second", L"<default>"},  // only the first [Design] is read
        {L"User", L"Name", L"Ren\u00e9"},      // 8-bit through the ANSI page
        {L"Missing", L"Name", L"<default>"},   // missing section
        {L"User", L"Missing", L"<default>"},   // missing key
        {L"", L"; a comment", L"<default>"},   // comments are no keys
    };
    for (const auto& c : cases)
        EXPECT_EQ(file.GetString(c.section, c.key, L"<default>"), c.expected) << c.section << "/" << c.key;

    // The default 9 stands in for a missing key and for an empty value, but not for text without a
    // number: "abc" gives 0.
    EXPECT_EQ(file.GetInt(L"Design", L"Copper", 9), 1);
    EXPECT_EQ(file.GetInt(L"Design", L"Letters", 9), 0);
    EXPECT_EQ(file.GetInt(L"Design", L"Empty", 9), 9);
    EXPECT_EQ(file.GetInt(L"Design", L"Missing", 9), 9);
    // The size counts the terminating null, so a size of 2 leaves room for one character and "10"
    // comes back as "1".
    EXPECT_EQ(file.GetString(L"Design", L"JointDebord", L"", 2), L"1");
    // The list keeps both spellings of the section in file order, although look-ups by name stop
    // at the first one.
    EXPECT_EQ(file.GetSectionNames(), (std::vector<std::wstring>{L"Design", L"design", L"User"}));
    EXPECT_EQ(file.GetSection(L"User").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ProfileRead, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Utf16" : "EightBit"; });

TEST(CProfileFile, MissingFileGivesDefaults)
{
    qlm::test::TempDir dir;
    CProfileFile file(dir.File(L"none.ini"));
    EXPECT_EQ(file.GetString(L"A", L"B", L"def"), L"def");
    EXPECT_EQ(file.GetInt(L"A", L"B", 7), 7);
}

// Runs write as a user who cannot read the settings file: as the superuser
// (who reads anything) in a child process that became "nobody", else here
// with the file's permissions taken away. Returns what write returned.
bool WriteAsUserWhoCannotRead(const std::filesystem::path& file, const std::function<bool()>& write)
{
    // File modes do not stop the superuser from reading, so taking the permissions away is enough
    // only for an ordinary user.
    if (::geteuid() != 0) {
        ::chmod(file.c_str(), 0);
        // The result is held back until the mode is restored, because the caller reads the file's
        // bytes afterwards.
        const bool written = write();
        ::chmod(file.c_str(), 0600);
        return written;
    }
    // Dropping rights cannot be undone in this process, so a child does it and reports through its
    // exit code: 2 when it could not change user, 1 when write returned true, 0 when it returned
    // false.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since a process that has given up the superuser's id may no longer
        // change its group. The child leaves by _exit so that it runs no destructors or exit
        // handlers; otherwise its copy of the temporary folder object could act on the folder the
        // parent still uses.
        const bool other = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(!other ? 2 : write() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become another user";
    // A child that was ended by a signal has no exit code and counts as not having written; the
    // expectation above reports it too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(CProfileFile, AFileThatCannotBeReadIsNeverWrittenOver)
{
    qlm::test::TempDir dir;
    // Another owner's file, mode 0600, in a folder anyone may write to.
    ::chmod(dir.Path().c_str(), 0777);
    dir.WriteBytes(L"QLM.INI", kSettings);
    const auto path = dir.Path() / "QLM.INI";
    ::chmod(path.c_str(), 0600);
    const bool written = WriteAsUserWhoCannotRead(path, [&] {
        // The object is created inside the callback, so its file access happens under the reduced
        // rights.
        CProfileFile file(dir.File(L"QLM.INI"));
        // The second write is tried only after the first was refused, so the result is true if
        // either an existing key or a new section got through.
        return file.WriteString(L"Design", L"Copper", L"9") || file.WriteString(L"New", L"Key", L"1");
    });
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), kSettings);
}

TEST(CProfileFile, AReadOnlyFileStaysAsItWasAndReadOnly)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"QLM.INI", kSettings);
    const auto path = dir.Path() / "QLM.INI";
    ::chmod(path.c_str(), 0444);
    CProfileFile file(dir.File(L"QLM.INI"));
    EXPECT_FALSE(file.WriteString(L"Design", L"Copper", L"9"));
    EXPECT_FALSE(file.DeleteSection(L"User"));
    EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), kSettings);
    // Mode 0444 still allows reading, so the refused writes must not disturb later look-ups.
    EXPECT_EQ(file.GetString(L"Design", L"Copper", L""), L"1");
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The mask drops the file type bits and leaves the permission bits for the comparison.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

TEST(CProfileFile, ValuesAreCutToTheReadersBuffer)
{
    qlm::test::TempDir dir;
    CProfileFile file(dir.File(L"QLM.INI"));
    ASSERT_TRUE(file.WriteString(L"User", L"Name", std::wstring(1200, L'n')));
    // A size of 1000 includes the terminating null, which leaves 999 characters; without a size
    // the full 1200 come back.
    EXPECT_EQ(file.GetString(L"User", L"Name", L"", 1000).size(), 999u);
    EXPECT_EQ(file.GetString(L"User", L"Name", L"").size(), 1200u);
}

TEST(CProfileFile, WritingKeepsEveryOtherLineByteForByte)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"QLM.INI", kSettings);
    CProfileFile file(dir.File(L"QLM.INI"));

    // Section and key are given in another case than in the file. They still match, and only the
    // value changes: the line keeps its spelling "Copper".
    ASSERT_TRUE(file.WriteString(L"design", L"COPPER", L"5"));
    std::string expected(kSettings);
    // find stops at the first Copper line, the one look-ups use; the later "Copper=2" has to stay.
    expected.replace(expected.find("Copper=1"), 8, "Copper=5");
    EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), expected);

    ASSERT_TRUE(file.WriteString(L"User", L"Dept", L"Sales"));
    expected += "Dept=Sales\r\n";
    EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), expected);

    ASSERT_TRUE(file.WriteString(L"Design", L"Split", L"1"));
    // "Letters=abc" and its line end take 13 characters, so the insertion point is right after the
    // last key of [Design]. The new key belongs before the blank line that separates the sections,
    // not after it.
    expected.replace(expected.find("Letters=abc\r\n") + 13, 0, "Split=1\r\n");
    EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), expected);

    ASSERT_TRUE(file.WriteString(L"Zooms", L"All", L"0.9"));
    // A section that does not exist yet is added at the end of the file, with its header line
    // first.
    expected += "[Zooms]\r\nAll=0.9\r\n";
    EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), expected);

    ASSERT_TRUE(file.DeleteKey(L"User", L"Dept"));
    // Twelve characters cover "Dept=Sales" and its line end, so deleting a key leaves no blank
    // line behind.
    expected.erase(expected.find("Dept=Sales\r\n"), 12);
    EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), expected);
}

TEST(CProfileFile, WritingKeepsTheEncoding)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"u.ini", qlm::EncodeUtf16LE(L"[LANG]\r\nCHARS=LATIN\r\n", true));
    CProfileFile unicode(dir.File(L"u.ini"));
    ASSERT_TRUE(unicode.WriteString(L"LANG", L"00000", L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439"));
    EXPECT_EQ(dir.ReadBytes(L"u.ini"),
              qlm::EncodeUtf16LE(L"[LANG]\r\nCHARS=LATIN\r\n00000=\u0420\u0443\u0441\u0441\u043a\u0438\u0439\r\n", true));

    CProfileFile fresh(dir.File(L"new.ini"));
    ASSERT_TRUE(fresh.WriteString(L"User", L"Name", L"Ren\u00e9"));
    // A new file starts out 8-bit without a mark, and the accented letter is the single byte 0xE9.
    EXPECT_EQ(dir.ReadBytes(L"new.ini"), "[User]\r\nName=Ren\xe9\r\n");

    // A text the 8-bit page cannot hold turns the file into UTF-16 instead of losing it.
    ASSERT_TRUE(fresh.WriteString(L"User", L"Name", L"\u4e2d"));
    EXPECT_EQ(dir.ReadBytes(L"new.ini"), qlm::EncodeUtf16LE(L"[User]\r\nName=\u4e2d\r\n", true));
    EXPECT_EQ(fresh.GetString(L"User", L"Name", L""), L"\u4e2d");
}

TEST(CProfileFile, AFileWithoutAFinalLineEndGetsOneBeforeANewLine)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"a.ini", "[A]\nx=1");
    CProfileFile file(dir.File(L"a.ini"));
    ASSERT_TRUE(file.WriteString(L"A", L"y", L"2"));
    // The added line end is "\n", both after "x=1" and after the new key, because the file's
    // existing line uses it and not "\r\n".
    EXPECT_EQ(dir.ReadBytes(L"a.ini"), "[A]\nx=1\ny=2\n");
}

} // namespace

namespace {

// A settings file of about 1.4 MB: 400 sections of 100 keys.
std::string LargeSettings()
{
    std::string text;
    for (int s = 0; s < 400; ++s) {
        text += "[Section" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 100; ++k)
            text += "Key" + std::to_string(k) + "=value of key " + std::to_string(k) + " in section " +
                    std::to_string(s) + "\r\n";
    }
    return text;
}

} // namespace

// Look-ups spread over a large file each find their value.
TEST(CProfileFile, ManyLookUpsOverALargeFileFindTheirValues)
{
    qlm::test::TempDir dir;
    const std::string text = LargeSettings();
    // Guards the premise of the test: if the generated text shrank, the look-ups would no longer
    // run over a large file.
    ASSERT_GT(text.size(), 1'400'000u);
    dir.WriteBytes(L"QLM.INI", text);
    for (int i = 0; i < 500; ++i) {
        // The multipliers 37 and 13 share no factor with 400 and 100, so the look-ups jump about
        // and still reach all sections and all key numbers. For i = 11, 407 % 400 gives section 7
        // and 143 % 100 gives key 43.
        const int s = i * 37 % 400, k = i * 13 % 100;
        const std::wstring expected = L"value of key " + std::to_wstring(k) + L" in section " + std::to_wstring(s);
        // A new object is made for each look-up, and both names differ in case from the file.
        ASSERT_EQ(CProfileFile(dir.File(L"QLM.INI")).GetString(L"section" + std::to_wstring(s), L"KEY" + std::to_wstring(k), L""),
                  expected);
    }
    EXPECT_EQ(CProfileFile(dir.File(L"QLM.INI")).GetSection(L"Section399").size(), 100u);
}

// What another program does to the file shows at the next look-up, at
// once, even when the file keeps its size and its time.
TEST(CProfileFile, ChangesOnDiskShowAtTheNextLookUp)
{
    qlm::test::TempDir dir;
    const auto path = dir.Path() / "QLM.INI";
    CProfileFile file(dir.File(L"QLM.INI"));
    // The cases run in order on one CProfileFile, and each starts from the file the previous one
    // left; the same-size cases depend on that.
    const struct {
        const char* what;
        std::function<void()> change;
        const wchar_t* copper;
    } cases[] = {
        {"written in place, same size", [&] { dir.WriteBytes(L"QLM.INI", "[Design]\r\nCopper=5\r\n"); }, L"5"},
        {"same size, same times",
         [&] {
             // The times are taken before the write and put back after it. "Copper=5" becomes
             // "Copper=6", so neither size nor modification time tells the two texts apart.
             struct stat before {};
             ::stat(path.c_str(), &before);
             dir.WriteBytes(L"QLM.INI", "[Design]\r\nCopper=6\r\n");
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, path.c_str(), times, 0);
         },
         L"6"},
        {"longer", [&] { dir.WriteBytes(L"QLM.INI", "[Design]\r\nCopper=10\r\n"); }, L"10"},
        {"replaced by another file",
         [&] {
             // The rename puts a different file under the same path, unlike the cases that write
             // to the path directly.
             dir.WriteBytes(L"new.ini", "[Design]\r\nCopper=11\r\n");
             std::filesystem::rename(dir.Path() / "new.ini", path);
         },
         L"11"},
        {"removed", [&] { std::filesystem::remove(path); }, L"none"},
        {"back again", [&] { dir.WriteBytes(L"QLM.INI", "[design]\r\ncopper=12\r\n"); }, L"12"},
    };
    // This value has one digit like the first case's 5, which makes that rewrite keep the size.
    dir.WriteBytes(L"QLM.INI", "[Design]\r\nCopper=4\r\n");
    ASSERT_EQ(file.GetString(L"Design", L"Copper", L"none"), L"4");
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(file.GetString(L"Design", L"Copper", L"none"), c.copper) << c.what;
    }
}

// A write starts from the file as it is on disk: a setting another program
// wrote since the last look-up stays.
TEST(CProfileFile, AWriteKeepsWhatAnotherProgramWroteSinceTheLastLookUp)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"QLM.INI", "[Design]\r\nCopper=1\r\n");
    CProfileFile file(dir.File(L"QLM.INI"));
    // This look-up comes before the outside change on purpose: a write based on what was read here
    // would bring back Copper=1 and lose [Other].
    ASSERT_EQ(file.GetString(L"Design", L"Copper", L""), L"1");
    dir.WriteBytes(L"QLM.INI", "[Design]\r\nCopper=2\r\n[Other]\r\nKey=kept\r\n");
    ASSERT_TRUE(file.WriteString(L"Design", L"Apod", L"1"));
    // The new key lands at the end of [Design], in front of [Other], and not at the end of the
    // file.
    EXPECT_EQ(dir.ReadBytes(L"QLM.INI"), "[Design]\r\nCopper=2\r\nApod=1\r\n[Other]\r\nKey=kept\r\n");
    // Our own write is what the next look-up reads.
    EXPECT_EQ(file.GetString(L"Design", L"Apod", L""), L"1");
    EXPECT_EQ(file.GetString(L"Other", L"Key", L""), L"kept");
}
