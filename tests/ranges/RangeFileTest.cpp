// The range tables' files and the range runs in the ".run" file: every
// table of the twelve catalogue codes names a sample file that opens, and a
// document with one run of each code is written as its golden bytes and
// reads back into the same bytes.

#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/dbf/CDbfTable.h"
#include "ranges/CRunJS.h"
#include "runs/CRun.h"

#include "RangeTestApp.h"
#include "support/DesignViews.h"
#include "support/DocumentBytes.h"
#include "support/RecordBytes.h"
#include "support/RunBuilder.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using namespace qlm::test;

const wchar_t* const kCodes[] = {L"JTA", L"JTC", L"JRA", L"JRC", L"JSA", L"JSC",
                                 L"Jsa", L"Jsc", L"JHF", L"OZC", L"JNA", L"JNT"};

// The names of the tables a run of a code reads.
std::vector<std::wstring> TableNames(const std::wstring& code)
{
    std::vector<std::wstring> suffixes{L"_SPLITENGINE", L"_CALIBRE", L"_HOUSING", L"_DEVHOUSING", L"_DEVICES",
                                       L"_LINEAR"};
    if (code == L"JHF") {
        suffixes.push_back(L"_L_NEUTRAL");
        suffixes.push_back(L"_L_GROUND");
    } else if (code[1] == L'S' || code[1] == L's') {
        suffixes.push_back(L"_L_NEUTRAL");
    } else {
        suffixes.push_back(L"_L_OPTIONS");
    }
    const std::wstring prefix = code == L"OZC" ? L"JX1" : code;
    std::vector<std::wstring> names;
    for (const std::wstring& suffix : suffixes)
        names.push_back(prefix + suffix);
    return names;
}

TEST(RangeFiles, EveryTableOfTheTwelveCodesNamesASampleFileThatOpens)
{
    CHeadlessHost host;
    CRangeTestApp app;
    for (const wchar_t* code : kCodes) {
        for (const std::wstring& name : TableNames(code)) {
            const std::wstring path = app.GetRangeTablePath(name);
            SCOPED_TRACE(qlm::ToUtf8(name + L" -> " + path));
            qlm::CDbfTable* table = qlm::CDbfTable::Open(*app.GetDbfContext(), path);
            ASSERT_NE(table, nullptr);
            EXPECT_GT(table->RecCount(), 0);
            table->Close();
        }
    }
    EXPECT_EQ(app.GetRangeTablePath(L"Jsa_SPLITENGINE"), kSampleDbf + L"Js_SPLIT.dbf");
    EXPECT_EQ(app.GetRangeTablePath(L"JHF_DEVHOUSING"), kSampleDbf + L"JHF_DEVH.dbf");
    EXPECT_EQ(app.GetRangeTablePath(L"JX0_SPLITENGINE"), app.GetRangeTablePath(L"JX1_SPLITENGINE"));
    EXPECT_TRUE(app.Reports().empty());
}

// Hexadecimal pairs, sixteen to a line.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
        out += (i + 1) % 16 == 0 ? '\n' : ' ';
    }
    return out;
}

// The bytes of a golden file: hexadecimal pairs; '#' starts a comment.
std::string ReadGolden(const std::string& name)
{
    std::ifstream in(qlm::test::TestSourceDir() + "/ranges/golden/" + name);
    std::string bytes, line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        for (std::string word; words >> word;)
            bytes.push_back(static_cast<char>(std::stoi(word, nullptr, 16)));
    }
    return bytes;
}

TEST(RangeFiles, ADocumentWithOneRunOfEachCodeRoundTripsByteForByte)
{
    CHeadlessHost host;
    CRangeTestApp app;
    app.m_strings[31462] = L"Item";
    app.m_strings[31446] = L"Reference";
    CPavinDoc doc;
    DesignViews views;
    views.Attach(doc);
    for (const wchar_t* code : kCodes) {
        std::unique_ptr<CRun> owned = CreateRunForCatalog(code, &doc);
        CRun& run = *owned;
        doc.AddRun(std::move(owned));
        doc.AddBomTab(run, *run.GetProp(L"Name"), 0);
        run.SetCurrentElement(&AddStart(run, std::wstring(L"FEED ") + code));
        doc.SetCurrentRun(&run);
    }
    doc.ComputeTotals(true);
    const std::string bytes = StoreDocument(doc);
    if (std::getenv("QLM_PRINT_GOLDEN"))
        std::cout << Hex(bytes);
    EXPECT_EQ(Hex(bytes), Hex(ReadGolden("TwelveRuns.hex")));
    // The keys of the file: "JSC" is filed as "JSCnew" and "Jsc" as "JSC".
    EXPECT_NE(bytes.find(ShortString("JSCnew")), std::string::npos);

    CPavinDoc back;
    DesignViews backViews;
    backViews.Attach(back);
    LoadDocument(back, bytes);
    ASSERT_EQ(back.GetRunCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(back.GetRun(i)->GetCatalog(), kCodes[i]);
    EXPECT_NE(dynamic_cast<CRunJS*>(back.GetRun(7)), nullptr);
    EXPECT_EQ(StoreDocument(back), bytes);
}

} // namespace
