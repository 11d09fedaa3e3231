// The column kinds' table: a kind is found by its number, and the traits
// the exports and the format dialog read come from its row.

#include "bomdata/CBillOfMaterials.h"
#include "bomdata/CBomColumnKinds.h"

#include <gtest/gtest.h>

TEST(BomColumnKinds, EachRowIsFoundByItsKindAndGivesTheKindsName)
{
    int expected = 0;
    for (const CBomColumnKind& row : CBomColumnKinds::All()) {
        EXPECT_EQ(row.kind, expected) << "the rows are in the kinds' order";
        EXPECT_EQ(CBomColumnKinds::Find(row.kind), &row);
        EXPECT_EQ(CBillOfMaterials::GetKindName(row.kind), row.name);
        ++expected;
    }
    for (int outside : {-1, expected, 1000}) {
        EXPECT_EQ(CBomColumnKinds::Find(outside), nullptr) << outside;
        EXPECT_EQ(CBillOfMaterials::GetKindName(outside), L"?") << outside;
        EXPECT_EQ(CBillOfMaterials::GetKindTitle(outside), L"") << outside;
    }
}
