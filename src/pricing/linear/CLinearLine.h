#pragma once
// One line of the linear pricing form: a length of busway of one range,
// rating, conductor arrangement and protection degree, with 130 quantity
// slots that the line page fills (-1: the slot does not apply), and the
// seven result columns the table engine computes from them.
//
// Column 1 holds the quantities; columns 2 to 7 come from the form's column
// formulas, evaluated per slot over the slot data block that the catalogue
// tables give the line (ResolveSlots). Column values are 32-bit whole
// numbers; column totals are kept in 64 bits so that a hundred lines of
// large amounts never overflow.

#include "pricing/linear/CLinearSlotData.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CLinearTables;
struct CLinearParams;

inline constexpr int kLinearColumns = 7;

class CLinearLine {
public:
    // Slots with a meaning of their own to the engine.
    enum Slot : int {
        kSlotLength = 5,         // total length, cm
        kSlotLengthNoTap = 6,    // length without tap-off units, cm
        kSlotFloors = 9,         // number of floors
        kSlotPitch = 10,         // floor pitch, cm
        kSlotComputed = 11,      // flag: quantity from the slot data of slot 10
        kSlotFloorCount = 12,    // flag: quantity is the number of floors
        kSlotPlusFloors = 13,    // count to which the floors are added
        kSlotLengthIP54 = 14,    // length in IP54, cm
        kSlotChoice = 24,        // low byte a choice code, second byte a step in tenths of a metre
        kSlotPacked = 28,        // bits 0-9 a count, bits 10-19 the quantity of slot 29
        kSlotMultiplier = 29,    // number of identical lines
        kSlotFirstTapOff = 30,   // tap-off units 30 to 129: count in bits 0-9, IP code in bits 10-15
        kSlotLightingUnits = 125 // lighting family: tap-off units of product JBL
    };

    CLinearLine();

    // Copies the source's texts, selectors, slots, option, values,
    // surcharges and totals (not the weight); without a source, the reset
    // state.
    void Assign(const CLinearLine* source);

    // Computes column 1 to 7, or all seven for any other number, with the
    // form's formulas indexed by column number. Needs the tables open.
    void Compute(int column, const std::array<std::wstring, 8>& formulas, CLinearTables& tables);
    // Builds the slot data block from the catalogue tables.
    void ResolveSlots(CLinearSlotData& data, CLinearTables& tables) const;
    // The value of one column formula for one slot.
    int EvalFormula(int column, int slot, const CLinearSlotData& data, std::wstring_view formula,
                    const CLinearParams& params) const;
    // The quantity of column 1 for a slot.
    int Quantity(int slot, const CLinearSlotData& data) const;

    // Slot n, -1 outside 0 to 129.
    int Slot(int n) const;
    // V(c, s) for column 1 to 7; 0 outside.
    int Value(int column, int slot) const;
    std::int64_t Total(int column) const;
    int Surcharge(int column) const;

    std::wstring m_strLabel;
    std::wstring m_strRemark;
    int m_nFamily = -1;
    int m_nRange = -1;
    int m_nRating = -1;
    int m_nConductors = -1;
    int m_nIP = -1;
    std::array<int, kLinearSlots> m_aSlots{};
    int m_nOption = 0;
    std::array<std::array<int, kLinearSlots>, kLinearColumns> m_aValues{};
    std::array<int, kLinearColumns> m_aSurcharge{};
    std::array<std::int64_t, kLinearColumns> m_aTotals{};
    double m_dWeight = 0.0;

private:
    double NameValue(std::wstring_view name, int column, int slot, const CLinearSlotData& data,
                     const CLinearParams& params) const;
    double RangeCoefficient(int slot, const CLinearParams& params) const;
};
