// The JN split engine's chain ends: the split-row key of each kind of
// element, the double elbows made of consecutive elbows, and the port
// dimensions of end parts.

#include "ranges/CSplitEngineJN.h"

#include "platform/base/TextFormat.h"
#include "ranges/CRunJN.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CSplitRow.h"
#include "runs/SplitEngineHelpers.h"

#include <cmath>

using qlm::ref::Overlay;
using split::Neighbour;

namespace {

constexpr std::wstring_view kNoSuchPart = L"YENAPAS";
constexpr std::wstring_view kInPlane = L"JNA10DF410";
constexpr std::wstring_view kOnEdge = L"JNA10EDF430";
constexpr int kJnRemarkPosition = 1;
constexpr int kJnRemarkRating = 3;
constexpr int kRemarkCombination = 5;

bool JnIsValidPort(int port) { return port >= 0 && port < CDev::kPorts; }


// Rounds half up.
long long Rounded(double value) { return static_cast<long long>(std::floor(value + 0.5)); }

bool OnEdgePort(int port) { return port == 2 || port == 3; }

} // namespace

std::wstring CSplitEngineJN::MakeReference(CSplitLink& link, int /*madeToMeasure*/)
{
    std::wstring key = qlm::ref::Blank();
    // A key supplied by the element itself is returned at once, without the codes and remarks
    // below.
    if (UseElementReference(link, key) != 0)
        return key;
    CDev& element = *link.m_pDev;
    element.ApplyCalibre(key);
    m_run.BuildElementReference(element, key);
    switch (element.m_nType) {
    case CDev::typeStraight: Overlay(key, 5, L"##"); break;
    case CDev::typeJoint: Overlay(key, 5, L"__"); break;
    case CDev::typeBranch2:
    case CDev::typeBranch3:
        // These two kinds have their key replaced as well as getting a remark; the next two keep
        // the key that was built.
        Overlay(key, 0, kNoSuchPart);
        AddRemark(&element, kJnRemarkPosition, L"", 0, 0);
        break;
    case CDev::typeBranch4:
    case CDev::typeBranch5: AddRemark(&element, kJnRemarkPosition, L"", 0, 0); break;
    case CDev::typeElbow: ElbowKey(link, key); break;
    default: break;
    }
    return key;
}

void CSplitEngineJN::ElbowKey(CSplitLink& link, std::wstring& key)
{
    CDev& elbow = *link.m_pDev;
    const int side = m_run.GetConnectionSide(elbow, link.m_nInPort, link.m_nOutPort, 0);
    // The replaced key is provisional: CombineElbows may still write the on-edge reference over
    // it, which is longer and covers it completely.
    if (side == 3 || side == 4) {
        Overlay(key, 0, kNoSuchPart);
    } else if (side == 1 || side == 2) {
        Overlay(key, 5, L"DL");
        if (m_nRating == 4)
            Overlay(key, 3, L"06");
    }
    const int chains = static_cast<int>(m_Chains.size());
    int k = -1;
    // The search runs backwards from the current chain, limited to the last existing one. The
    // front is tested first, so a link that begins its chain, or is alone in it, is never taken as
    // the start of a double elbow.
    for (int i = std::min(m_nChain, chains - 1); i >= 0; --i) {
        const Chain& chain = m_Chains[static_cast<std::size_t>(i)];
        if (chain.empty())
            continue;
        if (&chain.front() == &link)
            return;
        if (&chain.back() == &link) {
            k = i;
            break;
        }
    }
    // A double elbow needs a following chain to supply its second elbow.
    if (k < 0 || k == chains - 1)
        return;
    CombineElbows(elbow, side, k, key);
}

const CSplitEngineJN::DoubleElbowRow& CSplitEngineJN::DoubleElbow(bool onEdge)
{
    std::optional<DoubleElbowRow>& known = onEdge ? m_onEdge : m_inPlane;
    if (!known) {
        std::wstring key(onEdge ? kOnEdge : kInPlane);
        // The short constants are padded with blanks to the full reference length before the row
        // search.
        key.resize(qlm::ref::kLength, L' ');
        const CSplitRow row = m_run.FindSplitRow(key);
        known = DoubleElbowRow{qlm::TextToInt(row.m_strLeg[0]), qlm::TextToInt(row.m_strLeg[4]),
                               qlm::TextToInt(row.m_strLeg[5])};
    }
    return *known;
}

void CSplitEngineJN::CombineElbows(CDev& elbow, int side, int k, std::wstring& key)
{
    const int t = elbow.GetChainLength(-1, 0);
    const DoubleElbowRow plane = DoubleElbow(false);
    const DoubleElbowRow edge = DoubleElbow(true);
    long long v = plane.length;
    long long e = edge.length;
    const long long b = plane.bend;
    const long long h = edge.bend;
    // Plane and edge are followed side by side, each with its own length and count. The first
    // elbow must reach the row's LEG1; the plane also needs side 1 or 2.
    bool inPlane = t >= v && (side == 1 || side == 2);
    bool onEdge = t >= e;
    bool edgewise = false;
    // An elbow entered through port 2 or 3 cannot start either kind. The loop below is then
    // skipped, and since wanted is set the result is a remark.
    if (OnEdgePort(elbow.m_nEntryPort)) {
        inPlane = false;
        onEdge = false;
        edgewise = true;
    }
    int c1 = 1;
    int c2 = 1;
    bool wanted = side == 3 || side == 4 || edgewise;
    // The starting length counts LEG1 twice, less 43 percent of the bend. With LEG1 250 and LEG5
    // 100 this is 500 - 43 = 457.
    if (inPlane)
        v = 2 * v - Rounded(b * 0.43);
    if (onEdge)
        e = 2 * e - Rounded(h * 0.43);

    for (std::size_t next = static_cast<std::size_t>(k) + 1; (inPlane || onEdge) && next < m_Chains.size(); ++next) {
        const Chain& chain = m_Chains[next];
        if (chain.empty())
            break;
        const CSplitLink& end = chain.back();
        CDev& second = *end.m_pDev;
        if (second.m_nType != CDev::typeElbow)
            break;
        const long long w = second.GetChainLength(-1, 0);
        const int z = m_run.GetConnectionSide(second, end.m_nInPort, end.m_nOutPort, 0);
        const bool secondEdgewise = OnEdgePort(second.m_nEntryPort);
        if (inPlane) {
            // The limit is tested before the bend is deducted. Continuing with 457, bend 100 and a
            // second elbow of 300, the sum 757 must not exceed the maximum and 300 must reach 200;
            // the new length is then 714 and the count 2. After a failure the count and length
            // reached so far remain valid.
            inPlane = !secondEdgewise && (z == 1 || z == 2) && v + w <= plane.maximum && w >= 2 * b;
            if (inPlane) {
                v += w - Rounded(b * 0.43);
                ++c1;
            }
        }
        if (onEdge) {
            onEdge = e + w <= edge.maximum && w >= 2 * h;
            if (onEdge) {
                e += w - Rounded(h * 0.43);
                ++c2;
                // An elbow on side 3 or 4, or one following an elbow with a neighbour on port 2 or
                // 3, confirms the edge version. Otherwise such a neighbour is only noted in
                // edgewise, and the next elbow has to confirm it.
                if (z == 3 || z == 4 || edgewise) {
                    wanted = true;
                    edgewise = false;
                } else {
                    edgewise = Neighbour(&second, 2) || Neighbour(&second, 3);
                }
            }
        }
    }

    // The edge version takes precedence over the plane one. It still fails if edgewise was left
    // unconfirmed, fewer than two elbows were joined, the rating is 16 or more, or the run has
    // m_bVariantT set; then one remark is made and the key stays as ElbowKey left it.
    if (wanted) {
        if (!edgewise && c2 >= 2 && m_nRating < 16 && !m_run.m_bVariantT) {
            Overlay(key, 0, kOnEdge);
            elbow.SetProp(L"EF20nbc", qlm::FormatText(L"%d/%d", c2, split::Clamp32(e)));
        } else if (m_nRating == 16) {
            AddRemark(&elbow, kJnRemarkRating, L"CHANT", 100, 0);
        } else if (m_run.m_bVariantT) {
            AddRemark(&elbow, kJnRemarkPosition, L"CHANT", 0, 0);
        } else {
            AddRemark(&elbow, kRemarkCombination, L"EDF", 0, 0);
        }
    } else if (c1 >= 2) {
        // Only the code from position 5 on is replaced, so the plane version keeps the key's head,
        // while the edge version writes its whole reference. PassOnValue later reads the count
        // stored here, for example 2/714.
        Overlay(key, 5, L"DF410");
        elbow.SetProp(L"EF20nbc", qlm::FormatText(L"%d/%d", c1, split::Clamp32(v)));
    }
}

std::wstring CSplitEngineJN::MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& /*reference*/)
{
    const CDev& element = *link.m_pDev;
    auto value = [&](int port) {
        // A link without a branch may hold an invalid port number; it counts as length 0 and is
        // left out of the list.
        if (!JnIsValidPort(port))
            return 0;
        return cut.m_nPort == port ? cut.m_nDistance : element.GetChainLength(port, 0);
    };
    // " x=" and the lengths that are not 0, separated by commas.
    std::wstring p;
    for (const int port : {link.m_nInPort, link.m_nBranchPort, link.m_nOutPort}) {
        const int length = value(port);
        if (length == 0)
            continue;
        // The first length opens the text and later ones add a comma, so an entry of 200, no
        // branch and an exit of 300 give x=200,300 after a leading blank.
        if (p.empty()) {
            p.reserve(qlm::ref::kLength);
            p = L" x=";
        } else {
            p += L',';
        }
        qlm::ref::AppendInt(p, length);
    }
    // Without any length the result is empty and FormatDims is not called.
    if (p.empty())
        return {};
    FormatDims(p, link.m_nPending, L" ");
    return p;
}
