// The geometry a run gives its elements: their sizes from the housing table
// and the ends at which the split engines connect them.

#include "runs/CRun.h"

#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/CDev.h"
#include "runs/CRangeTables.h"
#include "runs/DevEditing.h"
#include "runs/TextNumber.h"

namespace {

double LengthRatio(const CDev& element)
{
    if (element.m_nDrawnLength != element.m_nLength && element.m_nLength != 0)
        return static_cast<double>(element.m_nDrawnLength) / element.m_nLength;
    return 1.0;
}

// The catalogue length of a joint drawn at its real size, by the run's
// rating; 0 when the range draws its joints at the symbol's length.
int RealJointLength(const CRangeModelTraits& traits, const std::wstring& calibre)
{
    if (traits.smallRatingJointLength != 0 && qlm::TextToInt(calibre) <= traits.smallRatingMax)
        return traits.smallRatingJointLength;
    return traits.realJointLength;
}

// Whether the run's neutral choice reads as 5. Its usual form, a single
// character, is read without the general number parse (asked for every
// element's size).
bool IsNeutralFive(const std::wstring* text)
{
    if (!text)
        return false;
    if (text->size() == 1)
        return (*text)[0] == L'5';
    return qlm::TextToInt(*text) == 5;
}

} // namespace

CElementSize CRun::GetElementSize(const CDev& element) const
{
    CElementSize size;
    // The housing look-up answers by the rating (the run's when the element
    // has none), the tables and the neutral choice alone: asked once for
    // each, through the memo.
    const std::wstring& rating = element.m_strCalibre.empty() ? m_strCalibre : element.m_strCalibre;
    using namespace std::string_view_literals;
    const bool neutral = IsNeutralFive(CObjWithProp::GetProp(L"Neutral"sv));
    if (const CHousingSizeMemo::CSize* kept = m_housingSizes.Find(m_pTables, neutral, rating)) {
        size.m_nWidth = kept->m_nWidth;
        size.m_nHeight = kept->m_nHeight;
    } else {
        const CHousingRow housing = GetHousing(rating);
        size.m_nWidth = housing.m_nWidth;
        size.m_nHeight = housing.m_nHeight;
        if (m_pTables)
            m_housingSizes.Keep(m_pTables, neutral, rating, {housing.m_nWidth, housing.m_nHeight});
    }
    // Only special parts and joints need the application's settings; the
    // look-up is a cross cast, not worth making for every other element.
    switch (element.m_nType) {
    case CDev::typeStart:
        if (m_nFlags & kFlagStarted) {
            size.m_nExtra = {100, size.m_nWidth + 4, size.m_nHeight + 4};
            size.m_ptOffset.m_x = 50;
        } else {
            size.m_nLength = 100;
            size.m_nWidth += 4;
            size.m_nHeight += 4;
        }
        break;
    case CDev::typeKit:
        size.m_nLength = 200;
        size.m_nWidth += 500;
        size.m_nHeight += 500;
        break;
    case CDev::typeSpecial: {
        const CDesignApp* app = CDesignApp::Get();
        const int margin = app ? app->GetBoxDebord() : 0;
        size.m_nLength = 500;
        size.m_nWidth += 2 * margin;
        size.m_nHeight += 2 * margin;
        break;
    }
    case CDev::typeJoint: {
        const CDesignApp* app = CDesignApp::Get();
        size.m_nLength = 32;
        int margin = 0;
        if (app && app->GetRealJoint() && m_nState != 0 && element.IsPlaced()) {
            const CRangeModelTraits traits = ModelTraitsOf(m_strCatalog);
            int joint = RealJointLength(traits, m_strCalibre);
            margin = traits.realJointMargin;
            const CBox* body = element.m_pBox[CDev::kBodySlot].get();
            const bool unknown = body && body->m_nStyle == app->GetElementColor(10);
            const CDev* parent = element.GetParent();
            const CDev* child = DevEditing::FirstChild(element);
            const bool roomy = parent && child &&
                               (parent->m_nType != CDev::typeStart ||
                                element.m_nLength - parent->m_nSize / 2 >= joint / 2) &&
                               (child->m_nType != CDev::typeStart || child->m_nLength - child->m_nSize / 2 >= joint / 2);
            if (joint > 0 && !unknown && roomy) {
                const double ratio = std::min(LengthRatio(element), LengthRatio(*child));
                if (ratio < 0.99 || ratio > 1.01)
                    joint = static_cast<int>(joint * ratio);
                if (joint > 32)
                    size.m_nLength = joint;
            }
        }
        if (margin == 0 && app)
            margin = app->GetJointDebord();
        size.m_nWidth += 2 * margin;
        size.m_nHeight += 2 * margin;
        break;
    }
    default:
        break;
    }
    return size;
}

int CRun::GetComponentBox(const CDev& /*element*/, int n, CComponentBox& box) const
{
    if (n > 7) {
        box.m_nExtent = {0, 0, 0};
        box.m_ptOffset = C3DPoint();
    }
    return 0;
}

int CRun::GetConnectionSide(const CDev& element, int a, int b, int turns) const
{
    if (b == -1) {
        b = a;
        a = element.GetParentPort();
    }
    const CDev* considered = &element;
    if (a != element.GetParentPort() && a >= 0 && a < CDev::kPorts && element.m_pNeighbour[static_cast<std::size_t>(a)])
        considered = element.m_pNeighbour[static_cast<std::size_t>(a)];
    // Side by (a, b): the partner ports of sides 1, 2, 3, 4.
    static constexpr int kSides[6][4] = {{1, 5, 2, 3}, {4, 0, 2, 3}, {0, 4, 1, 5},
                                         {4, 0, 1, 5}, {5, 1, 2, 3}, {0, 4, 2, 3}};
    int side = 0;
    if (a >= 0 && a < CDev::kPorts)
        for (int s = 0; s < 4; ++s)
            if (kSides[a][s] == b)
                side = s + 1;
    int orientation = considered->m_nOrientation;
    for (int i = 0; i < (turns % 4 + 4) % 4; ++i)
        orientation = orientation >= 128 ? 16 : orientation * 2;
    static constexpr int kTurned[4][4] = {{1, 2, 3, 4}, {3, 4, 2, 1}, {2, 1, 4, 3}, {4, 3, 1, 2}};
    if (side < 1)
        return side;
    switch (orientation) {
    case 16: return kTurned[0][side - 1];
    case 32: return kTurned[1][side - 1];
    case 64: return kTurned[2][side - 1];
    case 128: return kTurned[3][side - 1];
    default: return side;
    }
}
