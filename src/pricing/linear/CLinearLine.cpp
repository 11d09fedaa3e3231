/*
 * Stores one priced line and computes its columns, slot by slot. Compute first resolves the slot
 * data through the tables, then fills column 1 from Quantity and the other columns from their
 * formulas, whose names NameValue looks up. Later columns read earlier ones back from the stored
 * values, so they are worked out in ascending order, and computing one column alone relies on
 * those before it being current. Cells are kept as 32-bit integers, totals as 64-bit.
 */
#include "pricing/linear/CLinearLine.h"

#include "pricing/linear/CLinearExpression.h"
#include "pricing/linear/CLinearParams.h"
#include "pricing/linear/CLinearSlotResolver.h"
#include "pricing/linear/CLinearTables.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/linear/LinearRanges.h"

namespace {

// Ten bits, so a packed count ranges from 0 to 1023.
constexpr int kCountBits = 0x3FF;

bool InCentimetres(int slot)
{
    return slot == CLinearLine::kSlotLength || slot == CLinearLine::kSlotLengthNoTap ||
           slot == CLinearLine::kSlotPitch || slot == CLinearLine::kSlotLengthIP54;
}

// Slots of a JT line whose tap-off units take the JSA range coefficient.
bool IsJtTapOffSlot(int slot)
{
    return (slot >= 30 && slot <= 50) || (slot >= 53 && slot <= 81) || (slot >= 86 && slot <= 89);
}

// The floor quantity of the JS ranges: one support per started 350 cm of pitch.
std::int64_t FloorsWithPitch(int range, int floors, int pitch)
{
    std::int64_t n = floors;
    // Subtracting 1 keeps exact multiples in the lower step: a pitch of 700 doubles the floors,
    // 701 triples them. The product is 64-bit and is clamped by the caller.
    if ((range == kRangeJSA || range == kRangeJSC) && pitch > 350)
        n *= (pitch - 1) / 350 + 1;
    return n;
}

} // namespace

CLinearLine::CLinearLine()
{
    Assign(nullptr);
}

void CLinearLine::Assign(const CLinearLine* source)
{
    if (source == this)
        return;
    // A null source resets the line. Slots and the identifying fields become -1, meaning unset,
    // because 0 is a value a slot can hold.
    if (!source) {
        m_strLabel.clear();
        m_strRemark.clear();
        m_nFamily = m_nRange = m_nRating = m_nConductors = m_nIP = -1;
        m_aSlots.fill(-1);
        m_nOption = 0;
        for (auto& column : m_aValues)
            column.fill(0);
        m_aSurcharge.fill(0);
        m_aTotals.fill(0);
        return;
    }
    m_strLabel = source->m_strLabel;
    m_strRemark = source->m_strRemark;
    m_nFamily = source->m_nFamily;
    m_nRange = source->m_nRange;
    m_nRating = source->m_nRating;
    m_nConductors = source->m_nConductors;
    m_nIP = source->m_nIP;
    m_aSlots = source->m_aSlots;
    m_nOption = source->m_nOption;
    m_aValues = source->m_aValues;
    m_aSurcharge = source->m_aSurcharge;
    m_aTotals = source->m_aTotals;
}

// An index outside the table reads as -1, just like an unset slot, so callers need no range check.
int CLinearLine::Slot(int n) const
{
    return n >= 0 && n < kLinearSlots ? m_aSlots[static_cast<std::size_t>(n)] : -1;
}

// Columns are numbered from 1 here and stored from 0.
int CLinearLine::Value(int column, int slot) const
{
    if (column < 1 || column > kLinearColumns || slot < 0 || slot >= kLinearSlots)
        return 0;
    return m_aValues[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(slot)];
}

std::int64_t CLinearLine::Total(int column) const
{
    return column >= 1 && column <= kLinearColumns ? m_aTotals[static_cast<std::size_t>(column - 1)] : 0;
}

int CLinearLine::Surcharge(int column) const
{
    return column >= 1 && column <= kLinearColumns ? m_aSurcharge[static_cast<std::size_t>(column - 1)] : 0;
}

void CLinearLine::ResolveSlots(CLinearSlotData& data, CLinearTables& tables) const
{
    CLinearSlotResolver(*this, tables).Resolve(data);
}

void CLinearLine::Compute(int column, const std::array<std::wstring, 8>& formulas, CLinearTables& tables)
{
    // Any column number outside the valid range, such as 0, computes all columns.
    const bool all = column < 1 || column > kLinearColumns;
    CLinearSlotData data;
    ResolveSlots(data, tables);
    const CLinearParams& params = tables.Params();
    for (int c = 1; c <= kLinearColumns; ++c) {
        if (!all && c != column)
            continue;
        const std::size_t ci = static_cast<std::size_t>(c - 1);
        std::int64_t total = 0;
        for (int s = 0; s < kLinearSlots; ++s) {
            // The multiplier slot passes even when unset, because its quantity comes from the
            // packed slot and not from its own value.
            if (Slot(s) < 0 && s != kSlotMultiplier)
                continue;
            // Formulas are indexed by column number itself. Column 1 takes its quantity from the
            // slots, so entry 1 is not evaluated.
            const int v = c == 1 ? Quantity(s, data) : EvalFormula(c, s, data, formulas[static_cast<std::size_t>(c)], params);
            m_aValues[ci][static_cast<std::size_t>(s)] = v;
            total += v;
        }
        // Only column 3 carries the service percentage: a sum of 20000 at 10 percent adds 2000,
        // and the stored total is 22000.
        const int surcharge = c == 3 ? ClampToInt32(static_cast<double>(total) * params.m_dServices * 0.01) : 0;
        m_aSurcharge[ci] = surcharge;
        m_aTotals[ci] = total + surcharge;
    }
}

int CLinearLine::Quantity(int slot, const CLinearSlotData& data) const
{
    const int value = Slot(slot);
    switch (slot) {
    case kSlotComputed:
        // The slot's own value only switches it on; the quantity comes from the resolved data, and
        // only if the line has one of the two lengths.
        return value > 0 && (Slot(kSlotLength) > 0 || Slot(kSlotLengthNoTap) > 0) ? data.At(0, kSlotPitch) : 0;
    case kSlotFloorCount:
        return value <= 0 ? 0 : ClampToInt32(FloorsWithPitch(m_nRange, Slot(kSlotFloors), Slot(kSlotPitch)));
    case kSlotPlusFloors: {
        const int floors = Slot(kSlotFloors);
        // An unset floor count is -1 and must not reduce the sum.
        return ClampToInt32(static_cast<std::int64_t>(value) + (floors > 0 ? floors : 0));
    }
    case kSlotPacked:
        return value < 0 ? 0 : value & kCountBits;
    case kSlotMultiplier: {
        const int packed = Slot(kSlotPacked);
        // The packed slot holds two counts: 3077 is 3 * 1024 + 5, giving 5 in the low bits and a
        // multiplier of 3.
        return packed < 0 ? 0 : (packed >> 10) & kCountBits;
    }
    default:
        if (value <= 0)
            return 0;
        // From the first tap-off slot on, only the low ten bits are the count: 1029 yields 5.
        return slot >= kSlotFirstTapOff ? value & kCountBits : value;
    }
}

double CLinearLine::RangeCoefficient(int slot, const CLinearParams& params) const
{
    if (params.m_nTariffCoefs != 0 || params.m_bRangeCoefs == 0)
        return 1.0;
    int h = m_nRange;
    // Tap-off units on a JT line stay on the JSA coefficient in either mode, since the next branch
    // is then skipped. For a JS line the mode decides, not which of the two ranges it has.
    if ((h == kRangeJTA || h == kRangeJTC) && IsJtTapOffSlot(slot))
        h = kRangeJSA;
    else if (h == kRangeJSA || h == kRangeJSC)
        h = IsLinearApodMode() ? kRangeJSC : kRangeJSA;
    if (h < 0 || h >= kLinearRangeCount)
        return 1.0;
    // The first list's entry serves whichever list is current.
    return params.m_dRangeCoef[static_cast<std::size_t>(h)][0];
}

double CLinearLine::NameValue(std::wstring_view name, int column, int slot, const CLinearSlotData& data,
                              const CLinearParams& params) const
{
    const int list = params.PriceList();
    if (name == L"PRICE()")
        return data.At(list, slot);
    if (name.size() == 8 && name.substr(0, 6) == L"PRICE(" && name[7] == L')' && name[6] >= L'1' && name[6] <= L'4')
        return data.At(name[6] - L'1', slot);
    if (name == L"TPS()")
        return data.At(kSlotRowTime, slot);
    if (name == L"PDS()")
        return data.At(kSlotRowWeight, slot);
    if (name == L"COEF")
        return params.m_dCoef[static_cast<std::size_t>(list)];
    if (name.size() == 5 && name.substr(0, 4) == L"COEF" && name[4] >= L'1' && name[4] <= L'4')
        return params.m_dCoef[static_cast<std::size_t>(name[4] - L'1')];
    if (name == L"CONV")
        return params.m_bConversion != 0 ? params.m_dConv[static_cast<std::size_t>(list)] : 1.0;
    if (name == L"KCESSION")
        return RangeCoefficient(slot, params);
    // Lengths are held in centimetres and enter formulas in metres: 250 gives 2.5.
    if (name == L"C0" || name == L"Q")
        return Value(1, slot) * (InCentimetres(slot) ? 0.01 : 1.0);
    // C1 to C3 mean columns 2 to 4. They give 0 unless the column being computed lies further
    // right, so a formula cannot read its own or a later column.
    if (name == L"C1")
        return column > 2 ? Value(2, slot) : 0.0;
    if (name == L"C2")
        return column > 3 ? Value(3, slot) : 0.0;
    if (name == L"C3")
        return column > 4 ? Value(4, slot) * 0.01 : 0.0;
    // An unknown name counts as 0 and raises no error.
    return 0.0;
}

int CLinearLine::EvalFormula(int column, int slot, const CLinearSlotData& data, std::wstring_view formula,
                             const CLinearParams& params) const
{
    double result = CLinearExpression::Evaluate(
        formula, [&](std::wstring_view name) { return NameValue(name, column, slot, data, params); });
    // Columns 6 and 7 are stored in hundredths to keep two decimals in an integer: 1.25 becomes
    // 125.
    if (column == 6 || column == 7)
        result *= 100.0;
    return ClampToInt32(result);
}
