// Every product the sample's reference configuration offers prices out of
// the box: a line of each product, rating and conductor arrangement, filled
// in as the line page fills it from a length of 40 m or 41 m (with no
// outlets and with twelve), with two tap-off units in each of the first
// six slots, prices every element it holds. No row of its bill is a reference the
// article table lacks or an article at 0.00, and its feed units and
// lengths (those with and without tap-off, and the fillers) all reach the
// bill.

#include "platform/base/Utf16.h"
#include "pricing/reference/CRefConfigLoader.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/CRefTables.h"
#include "pricing/reference/RefHeaderLists.h"
#include "pricing/shared/CPricingConfigFiles.h"
#include "support/DbfFixture.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

constexpr int kTapOffSlots = 6;

struct SampleLine {
    int family = 0;
    int kind = 0;
    int rating = 0;
    int arrangement = 0;
    int length = 0;
    int number = 0;
};

std::ostream& operator<<(std::ostream& out, const SampleLine& c)
{
    return out << "family " << c.family << " kind " << c.kind << " " << c.rating << " A, arrangement "
               << c.arrangement << ", " << c.length << " m, number " << c.number;
}

class RefSampleTable : public testing::Test {
protected:
    RefSampleTable()
    {
        model.m_text = [](unsigned id) { return std::to_wstring(id); };
        model.m_chDecimal = L'.';
        bool firstLoad = false;
        CPricingConfigFiles files(qlm::FromUtf8(qlm::test::ShareDir() + "/"), L"ref_conf", firstLoad);
        CRefConfigLoader(files, {}, nullptr)
            .Load(model.m_config, model.m_nConnChoice, model.m_bFamilyShown, model.m_bKindShown);
    }

    // Every family, kind, rating and arrangement the line page offers.
    std::vector<SampleLine> OfferedLines() const
    {
        std::vector<SampleLine> lines;
        for (int family = 0; family < CRefFormModel::kFamilies; ++family) {
            if (!model.m_bFamilyShown[static_cast<std::size_t>(family)])
                continue;
            for (int kind = 0; kind < kRefKinds; ++kind) {
                if (!model.m_bKindShown[static_cast<std::size_t>(family)][static_cast<std::size_t>(kind)])
                    continue;
                const auto& arrangements = model.m_config.m_nArrangements[static_cast<std::size_t>(kind)];
                for (int rating : model.m_config.m_nRatings[static_cast<std::size_t>(kind)]) {
                    if (rating == 0 || rating > model.m_config.MaxRating(kind))
                        continue;
                    int first = -1;
                    for (const CRefListEntry& entry : RefArrangementEntries(kind, 0, 1, rating, arrangements.data(),
                                                                            model.m_text, first))
                        for (int length : {40, 41})
                            for (int number : {0, 12})
                                lines.push_back({family, kind, rating, entry.data, length, number});
                }
            }
        }
        return lines;
    }

    // The line as the line page leaves it when its stage is validated, with
    // an extra material quantity in counter extra (none when it is -1).
    const CRefLine& Price(const SampleLine& c, CRefTables& tables, int extra = -1, int quantity = 0)
    {
        model.ClearLines();
        model.m_nCurLine = 0;
        CRefLine& line = model.Line(0);
        line.Assign(nullptr);
        line.m_nFamily = c.family;
        line.m_nKind = c.kind;
        line.m_nRating = c.rating;
        line.m_nConductors = 1;
        line.m_nArrangement = c.arrangement;
        line.m_nLength = c.length;
        line.m_nNumber = c.number;
        model.DeriveSelections(true);
        model.StartNewLine();
        model.CommitHeader(-1);
        model.CommitGroupCounts();
        for (std::size_t s = 0; s < kTapOffSlots; ++s)
            line.m_aSlots[s] = 2 | (s % 2 ? 54 << 16 : 0);
        if (extra >= 0)
            line.m_aCounters[static_cast<std::size_t>(extra)] = quantity;
        line.m_strLabel = L"Sample";
        EXPECT_EQ(model.AppendLine(line), 0);
        EXPECT_TRUE(model.ComputeLines(0, 0, tables));
        return model.Line(0);
    }

    qlm::test::RecordingContext context;
    CRefFormModel model;
};

int QuantityOfKind(const CRefLine& line, int kind)
{
    int total = 0;
    for (const CRefItem& item : line.m_items)
        if (item.m_nKind == kind)
            total += item.m_nQty;
    return total;
}

TEST_F(RefSampleTable, EveryOfferedProductPricesCompletely)
{
    const std::vector<SampleLine> lines = OfferedLines();
    // JNA (not IP55 at 160 A) and JSA in family 2, JBA and JBB in the
    // lighting family.
    ASSERT_EQ(lines.size(), 4u * (4 * 2 - 1 + 8 * 3 + 2 * 2 + 2 * 2));
    CRefTables tables(context.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/"), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/"));
    for (const SampleLine& c : lines) {
        SCOPED_TRACE(testing::Message() << c);
        const CRefLine& line = Price(c, tables);
        ASSERT_FALSE(line.m_items.empty());
        for (const CRefItem& item : line.m_items) {
            EXPECT_NE(item.m_strText, L" ? ? ?") << qlm::ToUtf8(item.m_strRef) << " is not in the article table";
            EXPECT_GT(item.m_nPrice, 0) << qlm::ToUtf8(item.m_strRef) << " has no price";
        }
        const auto& n = line.m_aCounters;
        EXPECT_EQ(QuantityOfKind(line, 0), n[0] + n[1] + n[2] + n[28] + n[29] + n[30] + n[31])
            << "feed units and end covers";
        // Counter 8 counts the lengths without tap-off of a JB line (-1
        // while they are switched off); of a JS line it is a flag. The
        // straight lengths (of 3 or 5 m) cover the line; what they leave
        // takes at most two fillers (a JS line's two more 3 m lengths).
        const bool jb = c.kind == kRefKindJBA || c.kind == kRefKindJBB;
        const int straight = n[3] + n[4] + n[5] + (jb ? std::max(n[8], 0) : 0);
        const int fillers = n[6] + n[7];
        EXPECT_GE(straight, (c.length - 6) / 5);
        EXPECT_LE(fillers, 2);
        EXPECT_EQ(QuantityOfKind(line, 1), straight + fillers) << "lengths and fillers";
        EXPECT_GT(QuantityOfKind(line, 3), 0) << "tap-off units";
        EXPECT_GT(QuantityOfKind(line, 4), 0) << "fixings";
    }
    EXPECT_TRUE(context.Codes().empty());
}

// A JSA line of the sprinkler-proof arrangements (5 and 6) counts its
// sprinkler-proof covers in counter 39: one per length and filler, or one
// per element's length of outlets. The sample prices them as accessories.
TEST_F(RefSampleTable, ASprinklerProofJsaLinePricesItsCovers)
{
    CRefTables tables(context.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/"), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/"));
    int priced = 0;
    for (const SampleLine& c : OfferedLines()) {
        if (c.kind != kRefKindJSA || (c.arrangement != 5 && c.arrangement != 6))
            continue;
        SCOPED_TRACE(testing::Message() << c);
        const CRefLine& line = Price(c, tables);
        const int covers = line.m_aCounters[39];
        EXPECT_EQ(covers > 0, c.arrangement == 5 || c.number > 0);
        EXPECT_EQ(QuantityOfKind(line, 2), covers) << "the covers reach the bill as accessories";
        for (const CRefItem& item : line.m_items) {
            if (item.m_nKind == 2) {
                EXPECT_GT(item.m_nPrice, 0) << qlm::ToUtf8(item.m_strRef);
            }
        }
        priced += covers > 0;
    }
    EXPECT_GT(priced, 0);
    EXPECT_TRUE(context.Codes().empty());
}

// The extra material dialog of a line that the configuration gives the short
// dialog keeps a few quantities per kind: each of them reaches the bill as
// priced accessories on every rating and arrangement of the kind.
struct ExtraMaterialCase {
    int kind;
    int counter;
    const char* what;
};

void PrintTo(const ExtraMaterialCase& e, std::ostream* out)
{
    *out << "kind " << e.kind << ", counter " << e.counter << " (" << e.what << ")";
}

class RefSampleExtraMaterial : public RefSampleTable, public testing::WithParamInterface<ExtraMaterialCase> {};

TEST_P(RefSampleExtraMaterial, PricesAsAccessories)
{
    const ExtraMaterialCase& e = GetParam();
    CRefTables tables(context.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/"), qlm::FromUtf8(qlm::test::ShareDir() + "/BD/"));
    int priced = 0;
    for (const SampleLine& c : OfferedLines()) {
        if (c.kind != e.kind || c.number != 0 || c.length != 40)
            continue;
        SCOPED_TRACE(testing::Message() << c);
        const int without = QuantityOfKind(Price(c, tables), 2);
        const CRefLine& line = Price(c, tables, e.counter, 2);
        EXPECT_EQ(QuantityOfKind(line, 2), without + 2) << "two " << e.what << " in the bill";
        for (const CRefItem& item : line.m_items) {
            EXPECT_NE(item.m_strText, L" ? ? ?") << qlm::ToUtf8(item.m_strRef) << " is not in the article table";
            EXPECT_GT(item.m_nPrice, 0) << qlm::ToUtf8(item.m_strRef) << " has no price";
        }
        ++priced;
    }
    EXPECT_GT(priced, 0);
    EXPECT_TRUE(context.Codes().empty());
}

INSTANTIATE_TEST_SUITE_P(Kept, RefSampleExtraMaterial,
                         testing::Values(ExtraMaterialCase{kRefKindJSA, 18, "elbows"},
                                         ExtraMaterialCase{kRefKindJSA, 37, "wall brackets"},
                                         ExtraMaterialCase{kRefKindJSA, 38, "spring hangers"},
                                         ExtraMaterialCase{kRefKindJBA, 39, "wall brackets"},
                                         ExtraMaterialCase{kRefKindJBA, 40, "suspension rods"},
                                         ExtraMaterialCase{kRefKindJBA, 23, "hangers"},
                                         ExtraMaterialCase{kRefKindJBB, 39, "wall brackets"},
                                         ExtraMaterialCase{kRefKindJBB, 40, "suspension rods"}),
                         [](const testing::TestParamInfo<ExtraMaterialCase>& info) {
                             return std::string(info.param.kind == kRefKindJSA   ? "JSA"
                                                : info.param.kind == kRefKindJBA ? "JBA"
                                                                                 : "JBB") +
                                    "Counter" + std::to_string(info.param.counter);
                         });

} // namespace
