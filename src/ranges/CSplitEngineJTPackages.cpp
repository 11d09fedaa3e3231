// The packages of JT feeds: the transformer package of a feed unit fed from
// a transformer (its part, flexible bars and bar accessories), and the
// transformer and switchboard packages of "JTPackage" elements.

#include "ranges/CSplitEngineJT.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJT.h"
#include "ranges/JTBreakerFamilies.h"
#include "ranges/SplitEngineJTHelpers.h"
#include "runs/CHousingRow.h"
#include "runs/RemarkTexts.h"

namespace {

// The prefix of the switchboard maker's accessory numbers.
constexpr std::wstring_view kSwitchboardPrefix = L"QLM-FX";

// One transformer size, with its power in kVA and its rating in the run's own rating code, where
// 25 stands for 2500 A.
struct Transformer {
    int kva;
    int rating;
};

// The order counts: a transformer's number, as held in the KVA property, is its position here
// starting from 1. 3150 kVA has two rows because it goes with rating 50 as well as 63.
constexpr Transformer kTransformers[] = {{630, 10},  {800, 12},  {1000, 16}, {1250, 20}, {1600, 25},
                                         {2000, 32}, {2500, 40}, {3150, 50}, {3150, 63}};
// Bounds the searches and the look at the following row, so it must change together with the
// table.
constexpr int kTransformerCount = 9;

// One line of the choice by direction, housing size and power. The lower kVA limit is exclusive
// and the upper one inclusive, so 1000 kVA belongs to the row that ends at 1000 and not to the one
// that starts there.
struct PackageRow {
    bool vertical;
    int size;
    int kvaAbove; // the row applies above this kVA ...
    int kvaUpTo;  // ... up to this one
    int height;   // only for this housing height (0: any)
    // p and e are offsets to accessory numbers (p + 100 and 180 + e), with e = 0 for none; l, b, c
    // and y go into the dimension text of the bars.
    int p, l, b, c, y, e;
};

// Larger than the powers in the transformer table, so it serves as an open upper limit.
constexpr int kAny = 1 << 30;

// The second 230 row of each half applies when the housing height is not 74.
constexpr PackageRow kPackages[] = {
    {true, 230, -1, kAny, 74, 81, 320, 50, 34, 25, 0},   {true, 230, -1, kAny, 0, 81, 320, 50, 15, 31, 0},
    {true, 350, -1, 1000, 0, 81, 320, 60, 34, 25, 11},    {true, 350, 1000, 1600, 0, 82, 320, 60, 15, 25, 12},
    {true, 350, 1600, kAny, 0, 83, 320, 24, 29, 50, 0},   {true, 510, -1, 1600, 0, 81, 320, 60, 15, 25, 13},
    {true, 510, 1600, 2499, 0, 82, 320, 32, 35, 35, 14},  {true, 510, 2499, kAny, 0, 82, 340, 20, 35, 35, 14},
    {true, 726, -1, kAny, 0, 81, 340, 20, 35, 35, 22},    {false, 230, -1, kAny, 74, 71, 320, 35, 34, 25, 0},
    {false, 230, -1, kAny, 0, 71, 320, 60, 34, 25, 0},    {false, 350, -1, 800, 0, 71, 320, 60, 34, 25, 0},
    {false, 350, 800, 1000, 0, 72, 320, 30, 34, 25, 0},   {false, 350, 1000, 1600, 0, 73, 350, 31, 15, 25, 0},
    {false, 350, 1600, kAny, 0, 74, 350, 24, 20, 50, 0},  {false, 510, -1, 1600, 0, 71, 320, 40, 15, 25, 0},
    {false, 510, 1600, 2000, 0, 72, 370, 24, 20, 50, 0},  {false, 510, 2000, kAny, 0, 73, 400, 41, 20, 50, 0},
    {false, 726, -1, kAny, 0, 71, 350, 24, 20, 50, 21}};

// The limits are exclusive: a height of 163 gives 230, 164 gives 350, 324 gives 510 and 618 gives
// 726. The results must match the sizes used in kPackages.
int SizeClass(int height)
{
    if (height < 164)
        return 230;
    if (height < 324)
        return 350;
    if (height < 618)
        return 510;
    return 726;
}

} // namespace

// Settles the transformer number, checks it against the run's rating, picks a package row and adds
// its accessories under the group. Returns true if at least one accessory was added, and false
// when the rating is refused.
bool CSplitEngineJT::AddTransformerPackage(CDev& element, const std::wstring& group)
{
    int rating = m_jt.Rating();
    int k = jt::PropInt(element, L"KVA");
    if (k == 0) {
        int wanted = rating;
        if (m_jt.IsJtc() && rating == 10)
            wanted = 9;
        else if (rating == 13)
            wanted = 12;
        // Turns a rating into a transformer number when the element has none: 25 stands at index
        // 4, so k becomes 5, the 1600 kVA transformer.
        for (int i = 0; i < kTransformerCount; ++i)
            if (kTransformers[i].rating == wanted)
                k = i + 1;
    }
    // Both rows are 3150 kVA. Working from row 8 lets the check below accept 50 from the row
    // itself and 63 from the following one.
    if (k == 9)
        k = 8;
    // A run without a rating takes the 630 kVA transformer and passes the check below, which also
    // keeps the table index valid.
    if (rating == 0)
        k = 1;
    const bool valid = k >= 1 && k <= kTransformerCount;
    // A transformer fits its own rating or the next larger one: number 4 (1250 kVA) accepts 20 and
    // 25 but refuses 16 and 32. The test on k keeps the look at the following row inside the
    // table.
    const bool accepted = rating == 0 || (valid && (kTransformers[k - 1].rating == rating ||
                                                    (k < kTransformerCount && kTransformers[k].rating == rating)));
    if (!accepted) {
        // Ratings are hundreds of amperes with rounded codes: 12 means 1250, 13 means 1350 and 9
        // means 1000, while 25 simply becomes 2500.
        const int amperes = rating == 12 ? 1250 : rating == 13 ? 1350 : (rating == 9 ? 10 : rating) * 100;
        std::wstring text = RemarkText(30213);
        qlm::ReplaceAll(text, L"%1", qlm::FormatText(L"%d", amperes));
        qlm::ReplaceAll(text, L"%2", L"630");
        ShowMessage(30213, text);
        return false;
    }
    const int kva = kTransformers[k - 1].kva;
    const int height = m_jt.GetHousing(L"").m_nHeight;
    const int size = SizeClass(height);
    const bool vertical = element.m_nEntryPort == 2 || element.m_nEntryPort == 3;
    const PackageRow* chosen = nullptr;
    // The first matching row wins, so the 230 row for height 74 has to stand before the general
    // one. A vertical size 350 at 1600 kVA passes over the row up to 1000 and takes the row with p
    // = 82.
    for (const PackageRow& row : kPackages) {
        if (row.vertical != vertical || row.size != size || kva <= row.kvaAbove || kva > row.kvaUpTo)
            continue;
        if (row.height != 0 && row.height != height)
            continue;
        chosen = &row;
        break;
    }
    if (!chosen)
        return false;
    bool added = false;
    // The position property is written only if the part was really added, so POS1 does not point
    // to a missing part. With p = 81 the accessory is 181.
    if (AddAccessories(chosen->p + 100, 1, group) != 0) {
        added = true;
        element.SetProp(L"POS1", L"07" + m_jt.GetPartReference(chosen->p + 100) + group);
    }
    // Bars change section at 2000 kVA: kind 151 below it and 152 from it on, or 153 and 154 for
    // JTC.
    int barKind = kva < 2000 ? 151 : 152;
    const double ad = kva < 2000 ? 32 : 50;
    const int w = kva < 2000 ? 100 : 120;
    if (m_jt.IsJtc())
        barKind += 2;
    const int m = jt::PropText(m_jt, L"Neutral") == L"3" ? 3 : 4;
    // Bar sets grow with the rating: 10 gives 2, 25 gives 3, 40 gives 5. Rating 63 gets one more
    // than the division yields, 6 + 1 + 1 = 8.
    const int sets = rating / 10 + 1 + (rating == 63 ? 1 : 0);
    auto barText = [&](double c, double y) {
        return qlm::FormatText(L"l=%d,a=%g,b=%g,c=%g,d=%g,e=2,f=2,y=%g", chosen->l, ad, static_cast<double>(chosen->b), c,
                               ad, y);
    };
    // The sets are split into two groups with different c and y, the larger group first. Five sets
    // of four bars give 12 and then 8.
    int first = (sets - sets / 2) * m;
    // Moves one bar from the first group to the second without changing the total: 3 sets of 4
    // become 7 and 5 instead of 8 and 4.
    if (sets == 3 && m == 4 && kva >= 1250 && kva <= 1600)
        --first;
    if (AddAccessories(barKind, first, barText(chosen->c, chosen->y) + group) != 0)
        added = true;
    const int rest = sets * m - std::max(first, 0);
    // The second group is measured from the other edge of the width w: with w = 100, c = 15 and a
    // 32 bar, its c is 100 - 15 - 32 = 53. A single set leaves no rest and skips this.
    if (rest > 0 && AddAccessories(barKind, rest,
                                   barText(w - chosen->c - ad, static_cast<double>(w - chosen->y - 50)) + group) != 0)
        added = true;
    const int e = chosen->e;
    if (e > 0 && AddAccessories(180 + e, m, group) != 0)
        added = true;
    // The two rows of size 726 (e = 21 and 22) end here with a single accessory 44 and get none of
    // the fittings below.
    if (e > 19) {
        // The call stands before "|| added" because the short circuit would otherwise skip it once
        // something had been added.
        added = AddAccessories(44, 1, group) != 0 || added;
        return added;
    }
    if (e >= 1)
        added = AddAccessories(43, 1, group) != 0 || added;
    if (kva > 1600) {
        added = AddAccessories(m_jt.IsJtc() && sets < 5 ? 43 : 44, 2, group) != 0 || added;
    } else if (AddAccessories(43, 1, group) != 0) {
        // Accessory 45 goes with the 43 just added, so it is ordered only when that one succeeded.
        added = true;
        AddAccessories(45, 1, group);
    }
    return added;
}

// Replaces the generic "JTPackage" line by the reference built for what stands upstream: kind 2 is
// the transformer package, kinds 1 and 3 the switchboard packages with their breaker accessories.
void CSplitEngineJT::ProcessPackage(CDev& element)
{
    int rating = m_jt.Rating();
    if (rating == 8)
        rating = 10;
    const bool jtb = jt::PropInt(element, L"JTBPACK") > 0;
    // Raises the balance that ProcessElement lowers for branches; OnPassEnd orders closures for
    // what remains below zero.
    ++m_nFeedCount;
    // The generic reference leaves the bill before the final one is set. With an upstream kind
    // other than 1, 2 or 3 the element stays out of it.
    if (element.m_bInBom != 0)
        m_jt.GetBill().RemoveReference(element.m_strRef, 1);
    element.m_bInBom = 0;
    const std::wstring neutral = jt::PropText(m_jt, L"Neutral");
    const bool three = neutral == L"3";
    const std::wstring neutralText = three ? L"3" : L"4";
    bool neutralPole = neutral == L"7" || neutral == L"5";
    const int upstream = jt::UpstreamKind(element);

    if (upstream == 2) {
        int k = jt::PropInt(element, L"KVA");
        if (k == 0) {
            // Two ratings borrow a neighbour's transformer: 13 looks for 12 and gets number 2, 50
            // looks for 40 and gets number 7.
            int wanted = rating == 13 ? 12 : rating == 50 ? 40 : rating;
            for (int i = 0; i < 8; ++i)
                if (kTransformers[i].rating == wanted)
                    k = i + 1;
        }
        std::wstring reference = RemarkText(30149);
        qlm::ReplaceAll(reference, L"%1", qlm::FormatText(L"%d", k));
        qlm::ReplaceAll(reference, L"%2", neutralText);
        if ((element.m_nCode & 0x10000000u) != 0)
            AddAccessories(20, 1, L"");
        MoveLine(element, reference);
        // Neutral first, then the transformer number: three conductors with number 5 give
        // "SELVIC3P5".
        element.SetProp(L"NEEDREF", qlm::FormatText(L"SELVIC%sP%d", neutralText, k));
    } else if (upstream == 1 || upstream == 3) {
        const std::wstring breaker = m_jt.GetBreakerRef(element, true, -1, -1);
        const int s = jt::BreakerSide(element);
        if (s == 1)
            neutralPole = false;
        const int size = JTBreakerSize(breaker);
        const int cls = size <= 16 ? 1 : size <= 25 ? 2 : size <= 32 ? 3 : 4;
        const int family = JTBreakerFamilyOf(breaker);
        if (neutralPole)
            AddAccessories(70 + cls, 1, L"");
        AddAccessories(20, 1, L"");
        const int q = m_bDoubleBar ? 2 : 1;
        // Each property takes one decimal digit, so side and family must stay below 10. Upstream
        // 3, size 25 (class 2), side 0, family 2 and neutral "3" give 32023.
        const int number = upstream * 10000 + cls * 1000 + s * 100 + family * 10 + (three ? 3 : 4);
        const std::wstring reference =
            (jtb ? std::wstring(L"JTB") : std::wstring(kSwitchboardPrefix)) + qlm::FormatText(L"%05d", number);
        const bool endsD = breaker.ends_with(L"_D");
        const bool endsF = breaker.ends_with(L"_F");
        if (upstream == 1) {
            AddAccessories(s == 0 ? 100 : 101, q, L"");
        } else {
            AddAccessories(103, q, L"");
            // Sides other than 0 and 3 need nothing beyond accessory 103.
            if (s == 0 || s == 3) {
                if (family == 1) {
                    if (cls < 4)
                        AddAccessories(105, (s == 0 ? 3 : 2) * q, L"");
                    AddAccessories(110, q, L"");
                    AddAccessories(s == 0 ? 115 : 117, q, L"");
                } else {
                    // k1 depends on the neutral and k2 on the breaker's suffix or size, each with
                    // its own numbers for side 0 and side 3.
                    int k1 = 0;
                    int k2 = 0;
                    if (s == 0) {
                        k1 = family == 2 && endsD && three ? 106 : 107;
                        k2 = family == 2 && endsF ? 111 : 112;
                    } else {
                        k1 = three ? 108 : 109;
                        k2 = (family == 2 && endsD) || (family == 0 && size == 16) ? 114 : 113;
                    }
                    AddAccessories(k1, q, L"");
                    AddAccessories(110, q, L"");
                    AddAccessories(k2, q, L"");
                }
            }
        }
        MoveLine(element, reference);
        // MoveLine above covers one package; the second bar needs another of the same reference.
        if (m_bDoubleBar)
            AddAccessories(-1, 1, reference);
    }
    if (rating == 50 && m_jt.IsJtc())
        ShowMessage(30188, RemarkText(30188));
}
