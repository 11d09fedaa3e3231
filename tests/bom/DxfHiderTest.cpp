// The hiding of recorded lines and texts behind opaque faces, straight on
// the hider: a line across the whole drawing cut by faces met in any order
// keeps its pieces in drawing order, lines beyond the drawing's edges are
// found, texts under a face go with their styles' counts, and a mark keeps
// what was added before it.

#include "bom/CDxfHider.h"
#include "bom/DxfDrawing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Piece {
    int kind, a, b, c, d;
    friend bool operator==(const Piece&, const Piece&) = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& p)
{
    return out << p.kind << ":(" << p.a << ", " << p.b << ")-(" << p.c << ", " << p.d << ")";
}

CDxfEntity Entity(int kind, int a, int b, int c, int d)
{
    CDxfEntity entity;
    entity.m_nKind = kind;
    entity.a = a;
    entity.b = b;
    entity.c = c;
    entity.d = d;
    return entity;
}

// A square face around (x, y), closed.
std::vector<CPoint> Square(int x, int y, int half)
{
    return {CPoint(x - half, y + half), CPoint(x + half, y + half), CPoint(x + half, y - half),
            CPoint(x - half, y - half), CPoint(x - half, y + half)};
}

struct DxfHider : ::testing::Test {
    CDxfDrawing drawing;
    CDxfHider hider{drawing};

    DxfHider()
    {
        drawing.m_layers.push_back(CDxfLayer{L"RUN", 7, 0});
        drawing.m_entities.push_back(Entity(CDxfEntity::kindStyle, 10, 100, 400, 0));
    }
    void Add(const CDxfEntity& entity)
    {
        ++drawing.m_layers[0].m_nUses;
        if (entity.m_nKind == CDxfEntity::kindText)
            ++drawing.m_entities[0].e;
        hider.Add(entity);
    }
    std::vector<Piece> Kept() const
    {
        std::vector<CDxfEntity> entities;
        hider.AppendTo(entities);
        std::vector<Piece> pieces;
        for (const CDxfEntity& e : entities)
            pieces.push_back(Piece{e.m_nKind, e.a, e.b, e.c, e.d});
        return pieces;
    }
};

TEST_F(DxfHider, FacesMetInAnyOrderLeaveTheirPiecesInDrawingOrder)
{
    constexpr int kLine = CDxfEntity::kindLine;
    constexpr int kText = CDxfEntity::kindText;
    Add(Entity(kLine, 0, 0, 10000, 10000));     // across the whole drawing
    Add(Entity(kLine, -500, 3000, 10500, 3000)); // beyond its edges
    Add(Entity(kText, 4950, 4960, 5050, 5040)); // under the middle face
    Add(Entity(kText, 8000, 1000, 8200, 1100)); // away from every face
    for (const int k : {5, 2, 9, 1, 7, 3, 8, 4, 6})
        hider.Hide(Square(k * 1000, k * 1000, 100), 0);

    std::vector<Piece> expected;
    for (int k = 0; k < 10; ++k)
        expected.push_back(Piece{kLine, k == 0 ? 0 : k * 1000 + 100, k == 0 ? 0 : k * 1000 + 100,
                                 k == 9 ? 10000 : k * 1000 + 900, k == 9 ? 10000 : k * 1000 + 900});
    expected.back() = Piece{kLine, 9100, 9100, 10000, 10000};
    expected.insert(expected.end(), {Piece{kLine, -500, 3000, 2900, 3000}, Piece{kLine, 3100, 3000, 10500, 3000},
                                     Piece{kText, 8000, 1000, 8200, 1100}});
    EXPECT_EQ(Kept(), expected);
    EXPECT_EQ(drawing.m_layers[0].m_nUses, 13) << "the pieces and the text kept";
    EXPECT_EQ(drawing.m_entities[0].e, 1) << "the style's texts";
}

TEST_F(DxfHider, AMarkKeepsWhatWasAddedBeforeIt)
{
    constexpr int kLine = CDxfEntity::kindLine;
    Add(Entity(kLine, 1000, 5000, 3000, 5000));
    const int mark = hider.Added();
    Add(Entity(kLine, 1000, 5100, 3000, 5100));
    hider.Hide(Square(2000, 5000, 300), mark);
    EXPECT_EQ(Kept(), (std::vector<Piece>{Piece{kLine, 1000, 5000, 3000, 5000}, Piece{kLine, 1000, 5100, 1700, 5100},
                                          Piece{kLine, 2300, 5100, 3000, 5100}}));
    hider.Hide(Square(2000, 5000, 300), hider.Added());
    EXPECT_EQ(Kept().size(), 3u) << "a mark past the last entity hides nothing";
    hider.Clear();
    EXPECT_TRUE(Kept().empty());
    EXPECT_EQ(hider.Added(), 0);
}

} // namespace
