// The automatic quantities of the reference line page: the group counts
// that follow from the current line's length, number and fixing spacing,
// the JDP counters and slots that follow from its sections, and the spread
// of its tap-off units over its slots, automatic by category or by
// conductor arrangement.

#include "pricing/reference/CRefFormModel.h"

#include <algorithm>

namespace {

// Counts are cut to 9999, which also fits the low 16 bits of a slot word. The upper half of the
// word holds the IP figure, so a count within this limit can't spill into it; kIP54 is 54 already
// shifted to that half.
constexpr int kMaxQuantity = 9999;
constexpr int kSlotCount = 0xFFFF;
constexpr int kIP54 = 54 << 16;

bool IsSSeriesKind(int kind)
{
    return kind == kRefKindJSA || kind == kRefKindJsa || kind == kRefKindJSC;
}

bool IsLighting(int kind)
{
    return kind == kRefKindJBA || kind == kRefKindJBB;
}

// The centimetres a JBX length code adds: the digits after its leading 1
// as a fraction of a metre (153: 53, 15: 50).
int DecimalCentimetres(int code)
{
    if (code <= 0)
        return 0;
    // The first digit is dropped whatever it is, and a code of one digit leaves nothing and counts
    // as 0. Only the next two digits are read, so 1537 still gives 53.
    const std::wstring digits = std::to_wstring(code).substr(1);
    if (digits.empty())
        return 0;
    const int value = std::stoi(digits.substr(0, 2));
    return digits.size() == 1 ? value * 10 : value;
}

} // namespace

// Adds up the count halves of the current line's slot words, leaving out their IP halves. The line
// index is clamped, so an out-of-range m_nCurLine still picks a line.
int CRefFormModel::SlotTotal() const
{
    const CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    int total = 0;
    for (int word : line.m_aSlots)
        total += CRefLine::SlotCount(word);
    return total;
}

// Part 0 fills everything, 1 the count of option 2, 2 the straight lengths and fillers, 3 the
// fixings and 5 the tap-off spread of a lighting line. The steps build on each other: the fillers
// take what the straight lengths leave, and the fixings use the rounded length. Returns true when
// a value was above 9999 and had to be cut; a kind that is no reference kind changes nothing and
// returns false.
bool CRefFormModel::FillQuantities(int part)
{
    CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    const int kind = line.m_nKind;
    if (!IsRefKind(kind))
        return false;
    // The options are copied once, so the tests below work on one fixed row while the counts are
    // being set. Any nonzero entry counts as offered, negative ones included.
    const CRefConfig::OptionRow f = [this] {
        CRefConfig::OptionRow row{};
        std::copy_n(GetParamBlock(1), CRefConfig::kOptions, row.begin());
        return row;
    }();
    auto offered = [&f](int option) { return option >= 0 && option < CRefConfig::kOptions && f[static_cast<std::size_t>(option)] != 0; };
    bool warn = false;
    // A negative value becomes 0 silently; only a value above the limit raises the warning.
    auto set = [&](int option, long long value) {
        if (value > kMaxQuantity)
            warn = true;
        SetGroupCount(option, static_cast<int>(std::clamp<long long>(value, 0, kMaxQuantity)));
    };
    auto& counters = line.m_aCounters;
    // The lengths are held in 64 bits so that the conversion to centimetres can't overflow. For a
    // JBX line of 11 m with code 153 in counter 36, C is 1100 + 53 = 1153.
    const long long L = line.m_nLength;
    const long long N = line.m_nNumber;
    const long long C = 100 * L + (kind == kRefKindJBX ? DecimalCentimetres(counters[36]) : 0);
    const bool all = part == 0;

    if (all && offered(m_nFeedSel))
        set(m_nFeedSel, 1);
    if ((all || part == 1) && offered(2)) {
        const bool two = (IsSSeriesKind(kind) && m_nFeedSel == 1) || (IsLighting(kind) && m_nSpecialMode == 2 && m_nFeedSel == 28);
        set(2, two ? 2 : 1);
    }

    long long working = L; // L' of the straight lengths
    long long element = 3;
    long long straight = 0;
    bool straightRan = false;
    if ((all || part == 2) && offered(m_nStraightSel)) {
        straightRan = true;
        long long spare = 0; // the straight lengths without tap-off
        if (kind == kRefKindJDP) {
            straight = L;
        } else if (kind == kRefKindJBX) {
            // JBX lengths are 306 cm and their fillers 153 cm. With C = 1153 this gives 3 lengths
            // (918 cm), and the 235 cm left give 1 filler below.
            straight = C / 306;
        } else {
            if (IsLighting(kind) && m_nSpecialMode == 2 && m_nStraightSel == 3)
                element = 5;
            if (IsSSeriesKind(kind)) {
                // Filler option 6 covers a rest in steps of 2 m. It is set again here because the
                // filler step may have switched the selection to option 7 on an earlier filling.
                m_nFillerSel = 6;
                if (m_nStraightSel == 3)
                    element = 5;
            }
            if (IsLighting(kind) && (m_nSpecialMode == 1 || m_nSpecialMode == 2)) {
                // The length is rounded up to whole elements. With 5 m elements and a filler on
                // offer, an excess of 2 m or more is cut by 2, which leaves room for one 3 m
                // filler: 12 m becomes 15, then 13, that is two elements and one filler. 14 m
                // stays at 15, three elements.
                working = (L + element - 1) / element * element;
                if (element == 5 && offered(m_nFillerSel) && working - L > 1)
                    working -= 2;
            }
            straight = working / element;
            // A rest of 1 m can't be filled, so one element is given back: 10 m in 3 m elements
            // would be 3 with 1 m over, and becomes 2 with 4 m over, which two 2 m fillers cover.
            if (straight > 0 && working % element == 1 && offered(m_nFillerSel))
                --straight;
            if (IsLighting(kind) && offered(8)) {
                // Lengths without tap-off switched off (counter 8 negative)
                // take none, whatever the number: the line keeps its lengths.
                if (counters[8] < 0) {
                    spare = 0;
                } else if (N <= 0) {
                    // Without tap-offs all the lengths count as lengths without tap-off, and the
                    // selected straight option ends at 0.
                    spare = straight;
                } else {
                    // t is the run of line per tap-off, in metres of 3 m lengths. For 20 lengths
                    // and 6 tap-offs t is 10, one length in 3 needs an outlet, and 20 - 19 / 3 - 1
                    // = 13 are spare, leaving 7. Since t is above 5 here, t / 3 is at least 2 and
                    // can't divide by zero.
                    const long long t = straight * 3 / N;
                    spare = t > 5 && straight > 1 ? straight - (straight - 1) / (t / 3) - 1 : 0;
                }
                set(8, spare);
            }
        }
        set(m_nStraightSel, straight - spare);
    }
    long long filler = 0;
    if ((all || part == 2) && kind != kRefKindJDP && offered(m_nFillerSel)) {
        if (kind == kRefKindJBX) {
            // When the straight option isn't offered, straight is still 0 and the fillers take the
            // whole length.
            filler = (C - 306 * straight) / 153;
        } else {
            const long long rest = working - element * straight;
            // A rest divisible by 3 is made of 3 m fillers, which an S-series line takes from
            // option 7; other rests use 2 m fillers, and an odd metre is dropped. A rest of 3
            // gives 1 filler, a rest of 4 gives 2.
            if (rest == 0 || rest % 3 != 0) {
                filler = rest / 2;
            } else {
                filler = rest / 3;
                if (IsSSeriesKind(kind))
                    m_nFillerSel = 7;
            }
        }
        set(m_nFillerSel, filler);
    }
    if ((all || part == 2) && (kind == kRefKindJSA || kind == kRefKindJSC)) {
        long long value = 0;
        // Counter 39 follows the arrangement: with 5 it gets one per straight length and filler,
        // with 6 the number divided by the element length, otherwise 0. It is reset to 0 when the
        // option isn't offered, so that an old value doesn't survive.
        if (offered(39))
            value = line.m_nArrangement == 5 ? straight + filler : line.m_nArrangement == 6 ? N / element : 0;
        if (value > kMaxQuantity)
            warn = true;
        counters[39] = static_cast<int>(std::clamp<long long>(value, 0, kMaxQuantity));
    }
    // One fixing per spacing plus one for the end: 12 m at 150 cm gives 1200 / 150 + 1 = 9. The
    // spacing test prevents a division by zero and leaves the count as it was.
    if ((all || part == 3) && offered(m_nFixingSel) && line.m_nSpacing > 0)
        set(m_nFixingSel, (straightRan ? working : L) * 100 / line.m_nSpacing + 1);
    if (all) {
        if (offered(m_nLumFixSel))
            set(m_nLumFixSel, line.m_nVariant == 1 ? 2 * N : N);
        else if (line.m_nVariant == 3)
            for (int option : {13, 14, 15})
                set(option, 0);
    }
    if (all && kind == kRefKindJDP)
        warn |= FillSectionCounters(f);
    if (part == 5 && IsLighting(kind))
        DistributeTapOffs(5, true, true);
    if (all) {
        // The slots have three sources, tried in this order: the JDP sections, entry 13 of the
        // section slot table, and the remembered category. Variant 3 reads its defaults from row 9
        // instead of the kind's own row.
        const auto& table = m_config.m_nSectionSlots;
        const int k = line.m_nVariant == 3 ? 9 : kind;
        if (kind == kRefKindJDP && line.m_nVariant > 1) {
            FillSectionSlots();
        } else if (table[13] != 0) {
            if (kind == kRefKindJBX) {
                const int value = std::min(GroupCount(1170) + 2 * GroupCount(1169), kMaxQuantity);
                // For JBX, entry 13 is a set of bits, not a slot index: 5 fills counters 16 and 18
                // with the same value and leaves 17 as it is.
                for (int bit = 0; bit < 3; ++bit)
                    if (table[13] & (1 << bit))
                        counters[static_cast<std::size_t>(16 + bit)] = value;
            } else {
                DistributeTapOffs(6, true, false);
            }
        } else {
            // The remembered category is stored either plainly or as a repeated digit, so 222
            // stands for category 2. DistributeTapOffs keeps the repeated form from being
            // overwritten.
            int category = TapOffDefaults(k)[0];
            if (category > 0 && category % 111 == 0)
                category /= 111;
            if (category >= 1 && category <= 4 && TapOffDefaults(k)[static_cast<std::size_t>(category)] >= 1)
                DistributeTapOffs(category, true, false);
        }
    }
    return warn;
}

// Recomputes the JDP counters from the sections or, without sections, resets them and may put the
// line's number into a single counter. f is the option row read by FillQuantities. Returns true
// when a count had to be cut to the limit.
bool CRefFormModel::FillSectionCounters(const CRefConfig::OptionRow& f)
{
    CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    auto& counters = line.m_aCounters;
    const int variant = line.m_nVariant;
    // Option 0 is refused because the tables below use 0 for "no counter"; such entries thus add
    // nothing.
    auto offered = [&f](int option) { return option > 0 && option < CRefConfig::kOptions && f[static_cast<std::size_t>(option)] != 0; };
    std::array<long long, CRefLine::kCounters> sums{};
    if (!line.m_sections.empty()) {
        // Both tables turn a section's code into a counter, kB when n[4] is 1 and kA otherwise:
        // code 3 means counter 31 in kB but 25 in kA. Codes outside a table give 0.
        static constexpr int kA[16] = {0, 24, 0, 25, 0, 26, 0, 0, 30, 31, 32, 33, 0, 34, 0, 35};
        static constexpr int kB[10] = {0, 0, 30, 31, 32, 33, 0, 34, 0, 35};
        auto lookUp = [](const int* table, int size, int index) { return index >= 0 && index < size ? table[index] : 0; };
        auto add = [&](int counter, long long value) {
            // Sections from a damaged file may hold any numbers: the sums
            // stay far inside 64 bits.
            constexpr long long kBound = 1000000000000LL;
            if (offered(counter)) {
                long long& sum = sums[static_cast<std::size_t>(counter)];
                sum = std::clamp(sum + std::clamp(value, -kBound, kBound), -kBound, kBound);
            }
        };
        for (auto section = line.m_sections.rbegin(); section != line.m_sections.rend(); ++section) {
            const auto& n = section->m_n;
            const long long q = n[2];
            const bool b = n[4] == 1;
            add(b ? lookUp(kB, 10, n[6]) : lookUp(kA, 16, n[6]), q);
            if (n[1] > 0)
                add(b ? lookUp(kB, 10, n[8]) : lookUp(kA, 16, n[8]), q);
            // Variant 10 counts one less than the number at each end, times the section's
            // quantity: n[0] = 4 with a quantity of 2 adds 6 to counter 28.
            if (variant == 10) {
                if (offered(28)) {
                    if (n[0] > 1)
                        add(28, (n[0] - 1LL) * q);
                    if (n[1] > 1)
                        add(28, (n[1] - 1LL) * q);
                }
                if (n[7] != 0 && n[0] > 1)
                    add(lookUp(kB, 10, n[7]), (n[0] - 1LL) * q);
                if (n[9] != 0 && n[1] > 1)
                    add(lookUp(kB, 10, n[9]), (n[1] - 1LL) * q);
                if (n[5] == 2)
                    add(36, (static_cast<long long>(n[0]) + n[1]) * q);
            } else {
                // Here an end with more than one unit adds the section's quantity once, whatever
                // its size: exactly two go to counter 28 if that is offered, anything else to 29.
                for (int count : {n[0], n[1]})
                    if (count > 1)
                        add(offered(28) && count == 2 ? 28 : 29, q);
                if (n[7] != 0 && n[0] > 0)
                    add(lookUp(kB, 10, n[7]), n[0] * q);
                if (n[9] != 0 && n[1] > 1)
                    add(lookUp(kB, 10, n[9]), n[1] * q);
            }
        }
        bool warn = false;
        for (int c = 24; c <= 36; ++c) {
            // Counter 29 isn't computed for variant 10, so its present value stands instead of
            // being overwritten with an empty sum.
            if (c == 29 && variant == 10)
                continue;
            const long long value = sums[static_cast<std::size_t>(c)];
            warn |= value > kMaxQuantity;
            counters[static_cast<std::size_t>(c)] = static_cast<int>(std::clamp<long long>(value, 0, kMaxQuantity));
        }
        return warn;
    }
    // From variant 10 on, a line without sections keeps the counters it has.
    if (variant >= 10)
        return false;
    int chosen = -1;
    // The first offered counter in the order 25, 24, 26 receives the line's number; if none is
    // offered, chosen stays -1 and the loop below only clears.
    if (variant == 2 && (m_config.m_nSectionSlots[0] < 0 || f[48] < 0))
        for (int candidate : {25, 24, 26})
            if (offered(candidate)) {
                chosen = candidate;
                break;
            }
    const int number = std::clamp(line.m_nNumber, 0, kMaxQuantity);
    for (int c = variant == 2 ? 24 : 21; c <= 36; ++c)
        if (!(variant == 2 && c == 28))
            counters[static_cast<std::size_t>(c)] = c == chosen ? number : 0;
    // The warning concerns the cut number, so it is raised only when a counter received it.
    return line.m_nNumber > kMaxQuantity && chosen >= 0;
}

// Rewrites the current line's slots from its number. Category 5 spreads it by arrangement, 1 and 2
// use the kind's default slot, 6 uses entry 13 of the section table, and other categories just
// empty the slots. With update the auto buttons and the remembered category follow; trial and
// background fillings pass false to leave those alone. False means that nothing could be spread.
bool CRefFormModel::DistributeTapOffs(int category, bool on, bool update)
{
    CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    if (!IsRefKind(line.m_nKind))
        return false;
    const int k = line.m_nVariant == 3 ? 9 : line.m_nKind;
    const int f48 = GetParamBlock(1)[48];
    const int number = std::min(line.m_nNumber, kMaxQuantity);
    auto& slots = line.m_aSlots;
    if (category == 5) {
        // The rows are the arrangements 0 to 4, the columns the first four slots. A divisor of 2
        // gives a slot half of the number, 3 a third, and 0 leaves it empty.
        static constexpr int kDivisors[5][4] = {{1, 0, 0, 0}, {2, 0, 2, 0}, {3, 3, 3, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
        const int a = line.m_nArrangement;
        if (a < 0 || a > 4)
            return true;
        std::array<int, 4> divisors{};
        std::copy_n(kDivisors[a], 4, divisors.begin());
        // The 6 marks a slot that takes two thirds, the other taking one third: 7 units give 2 * 2
        // = 4 and 2, and the unit left over goes to the first slot, making 5 and 2.
        if (a == 0 && line.m_nConductors >= 2)
            divisors = {6, 0, 3, 0};
        slots.fill(0);
        const int n = std::max(number, 0);
        int remainder = -1;
        for (std::size_t s = 0; s < 4; ++s) {
            const int m = divisors[s];
            if (m == 0)
                continue;
            const int per = m == 6 ? 3 : m;
            int quantity = m == 6 ? 2 * (n / 3) : n / per;
            // The remainder is taken once, at the first slot in use, and then handed out one unit
            // per slot, so the slots add up to the number.
            if (remainder < 0)
                remainder = n % per;
            if (remainder > 0) {
                ++quantity;
                --remainder;
            }
            slots[s] = std::min(quantity, kMaxQuantity) | kIP54;
        }
    } else {
        int word = 0;
        bool fill = true;
        if (category == 1) {
            fill = on;
            // Category 1 needs option 48; without it the units go to the default slot of category
            // 2.
            if (on && f48 <= 0)
                category = 2;
        } else if (category == 2) {
            fill = on;
        } else if (category != 6) {
            fill = false;
        }
        if (category == 6)
            word = m_config.m_nSectionSlots[13];
        else if (category == 1 || category == 2)
            word = TapOffDefaults(k)[static_cast<std::size_t>(category)];
        slots.fill(0);
        if (fill && number > 0) {
            // A default word carries the slot index in its low half and the IP figure in its high
            // half. The slot keeps the high half and gets the number in place of the index.
            const int index = word & kSlotCount;
            const int high = word & ~kSlotCount;
            if (index == 96 && m_bSplitSlot96 && line.m_nConductors == 3)
                return false; // every slot stays empty, the display as it was
            // With the split on, the units are shared over slots 96 to 98, the first ones taking
            // the remainder: 8 becomes 3, 3 and 2.
            if (index == 96 && m_bSplitSlot96) {
                for (int s = 0; s < 3; ++s)
                    slots[static_cast<std::size_t>(96 + s)] =
                        std::min(number / 3 + (s < number % 3 ? 1 : 0), kMaxQuantity) | high;
            } else if (index < CRefLine::kSlots) {
                slots[static_cast<std::size_t>(index)] = number | high;
            }
        }
    }
    if (update) {
        int shown = category;
        // Category 2 may have been reached from button 1 by the detour above. When category 1 has
        // a default of its own, button 1 is therefore the one shown as pressed.
        if (category == 2 && TapOffDefaults(k)[1] > 0 && f48 <= 0)
            shown = 1;
        m_bAutoButton1 = on && shown == 1;
        m_bAutoButton2 = on && shown == 2;
        int& remembered = TapOffDefaults(k)[0];
        // A repeated-digit value such as 222 is a fixed choice and stays; anything else is
        // replaced by the category just used, or by 0 when switched off.
        if (!(remembered >= 111 && remembered % 111 == 0))
            remembered = on ? category : 0;
    }
    return true;
}

// Finds out which auto button matches the slots as they are now: it runs both categories on the
// line itself, compares the outcome and puts the slots back. A category without a default leaves
// its button unchanged, and a negative remembered category leaves both.
void CRefFormModel::UpdateAutoButtons()
{
    CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    if (!IsRefKind(line.m_nKind))
        return;
    const int k = line.m_nVariant == 3 ? 9 : line.m_nKind;
    if (TapOffDefaults(k)[0] < 0)
        return;
    const auto saved = line.m_aSlots;
    for (int category : {1, 2}) {
        if (TapOffDefaults(k)[static_cast<std::size_t>(category)] <= 0)
            continue;
        DistributeTapOffs(category, true, false);
        // Without a number an automatic filling is empty and would equal any empty line, so a
        // match only counts for a positive number.
        const bool same = line.m_aSlots == saved && line.m_nNumber > 0;
        (category == 1 ? m_bAutoButton1 : m_bAutoButton2) = same;
        // The slots must be restored after each trial, or the line would keep the trial filling.
        line.m_aSlots = saved;
    }
}

// Fills the slots of a JDP line: variant 2 puts the whole number into one slot, the other variants
// add up their sections by type. Quantities meeting in one slot are summed and cut to the limit
// without a warning, and an index outside the slots is ignored.
void CRefFormModel::FillSectionSlots()
{
    CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    auto& slots = line.m_aSlots;
    slots.fill(0);
    const auto& table = m_config.m_nSectionSlots;
    const int category2 = TapOffDefaults(kRefKindJDP)[2] & kSlotCount;
    auto add = [&slots](int index, long long quantity) {
        if (index >= 0 && index < CRefLine::kSlots) {
            int& word = slots[static_cast<std::size_t>(index)];
            word = static_cast<int>(std::clamp<long long>(word + quantity, 0, kMaxQuantity));
        }
    };
    if (line.m_nVariant == 2) {
        const int index = table[0] < 0 || GetParamBlock(1)[48] < 0 ? category2 : table[0];
        add(index, line.m_nNumber);
        return;
    }
    for (auto section = line.m_sections.rbegin(); section != line.m_sections.rend(); ++section) {
        int t = section->m_n[3] - 1;
        if (t < 0 || t > 4)
            continue;
        int index = 0;
        if (section->m_n[4] == 2 && t == 0)
            index = category2;
        else
            index = table[static_cast<std::size_t>(section->m_n[4] == 2 ? t + 4 : t)];
        add(index, section->Quantity());
    }
}
