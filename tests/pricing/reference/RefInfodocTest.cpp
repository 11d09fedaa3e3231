// The documentation file of [Ref] Infodoc opens only when it names a file
// of the program folder by its plain name.

#include "pricing/reference/RefInfodoc.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(RefInfodocTest, OnlyAPlainNameOfAFileInTheProgramFolderOpens)
{
    qlm::test::TempDir dir;
    dir.WriteBytes(L"guide.pdf", "%PDF");
    std::filesystem::create_directory(dir.Path() / "docs");
    dir.WriteBytes(L"docs/inner.pdf", "%PDF");
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"guide.pdf", true},       {L"", false},           {L"missing.pdf", false}, {L"docs", false},
        {L"docs/inner.pdf", false}, {L"../guide.pdf", false}, {L"/etc/passwd", false}, {L"..", false},
        {L"docs\\inner.pdf", false}, {L"http://x.y/z.pdf", false},
    };
    for (const auto& [name, opens] : cases) {
        const auto path = RefInfodocPath(dir.Folder(), name);
        EXPECT_EQ(path.has_value(), opens) << std::filesystem::path(name);
        if (opens) {
            EXPECT_EQ(*path, dir.File(name));
        }
    }
    EXPECT_FALSE(RefInfodocPath(L"", L"guide.pdf"));
}
