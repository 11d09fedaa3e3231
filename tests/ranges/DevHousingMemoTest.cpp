// The remembered device-housing rows of element keys: the same answer as a
// search of the rows (the last matching row), and a fresh search once the
// memo is asked about other tables or the rows have changed.

#include "ranges/CDevHousingMemo.h"
#include "runs/CRangeTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CDevHousingRow Row(const wchar_t* pattern, int length)
{
    CDevHousingRow row;
    row.m_strPartRef = pattern;
    row.m_nLength6 = length;
    return row;
}

CRangeTables Tables(std::initializer_list<CDevHousingRow> rows)
{
    CRangeTables tables;
    tables.m_arrDevHousings = rows;
    return tables;
}

// The length of the row found, or -1 for none.
int Found(CDevHousingMemo& memo, const CRangeTables& tables, const std::wstring& key)
{
    const CDevHousingRow* row = memo.Find(tables, key);
    return row ? row->m_nLength6 : -1;
}

TEST(DevHousingMemo, AnswersAsTheSearchOfTheRowsDoesAskedOnceOrAgain)
{
    const CRangeTables tables = Tables({Row(L"JRA##DA*", 100), Row(L"JRA25DA1", 200), Row(L"JRA##DB?", 300)});
    struct Case {
        const wchar_t* key;
        int length;
    };
    const Case cases[] = {
        {L"JRA25DA1", 200}, // two rows match: the last one
        {L"JRA40DA1", 100},
        {L"JRA40DB7", 300},
        {L"JRA40DC7", -1},  // no row
        {L"JRA25DA1", 200}, // asked again
        {L"JRA40DC7", -1},
    };
    CDevHousingMemo memo;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(Found(memo, tables, c.key), c.length);
    }
}

TEST(DevHousingMemo, SearchesAfreshForOtherTablesOrChangedRows)
{
    const std::wstring key = L"JTA25ER1";
    const CRangeTables first = Tables({Row(L"JTA25ER*", 10)});
    const CRangeTables second = Tables({Row(L"JTA##ER1", 20), Row(L"JTA##EX1", 30)});
    const CRangeTables none = Tables({Row(L"JXA25ER1", 40)});
    CDevHousingMemo memo;

    EXPECT_EQ(Found(memo, first, key), 10);
    EXPECT_EQ(Found(memo, second, key), 20);
    EXPECT_EQ(Found(memo, none, key), -1);
    EXPECT_EQ(Found(memo, first, key), 10);

    // Rows added to the tables it knows: the new last matching row.
    CRangeTables growing = Tables({Row(L"JTA25ER1", 50)});
    EXPECT_EQ(Found(memo, growing, key), 50);
    growing.m_arrDevHousings.push_back(Row(L"JTA##ER#", 60));
    EXPECT_EQ(Found(memo, growing, key), 60);
}

} // namespace
