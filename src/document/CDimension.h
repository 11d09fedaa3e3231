#pragma once
// The unit system of a design document. Lengths are millimetres inside the
// program; the user sees them in the display units (in the main unit, or
// spread over all display units as in "1m 23cm 5mm") and types them as sums
// and differences of numbers with optional input-unit symbols ("2m-30cm").

#include "document/CDimUnit.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CDimUnitEntry;

class CDimension {
public:
    CDimension() = default;
    explicit CDimension(double baseCoef) : m_dBaseCoef(baseCoef) {}

    // The built-in metric system: input km, m, cm, mm; display "m ", "cm ", "mm".
    static std::unique_ptr<CDimension> CreateMetric();
    // The same system, made once and never changed: for texts that need the
    // metric system without a document.
    static const CDimension& Metric();
    // The system of a unit-table entry. A base coefficient that is missing,
    // zero or not a number counts as 1.0.
    static std::unique_ptr<CDimension> CreateFromEntry(const CDimUnitEntry& entry);
    // The system of the first entry whose IDD is `number`, else the metric
    // one; *chosen receives that entry's number, or -1 for the metric system.
    static std::unique_ptr<CDimension> CreateForNumber(int number, std::span<const CDimUnitEntry> entries,
                                                       int* chosen = nullptr);

    // Fill the lists from "format|symbol|format|symbol..." and one factor
    // per unit: unit i replaces (or appends) index i of the list. Pairs are
    // taken while both a field and a factor remain; a format without a
    // symbol gets an empty symbol.
    void SetInputUnits(std::wstring_view text, std::span<const double> factors);
    void SetInputUnits(std::wstring_view text, std::initializer_list<double> factors);
    void SetDisplayUnits(std::wstring_view text, std::span<const double> factors);
    void SetDisplayUnits(std::wstring_view text, std::initializer_list<double> factors);

    // The length (mm) in the main display unit, with its symbol while
    // m_bShowSymbol is set; empty when the display list has no main unit.
    std::wstring Format(double length) const;
    // The length spread over the display units, largest first, each written
    // with its symbol; rounding of the last unit carries into the larger ones
    // (999.7 mm reads "1m ", not "99cm 10mm").
    std::wstring FormatCompound(double length) const;
    // The length (mm) of a typed expression: terms separated by '+' or '-',
    // each a run of numbers with optional input-unit symbols; a bare number
    // counts in the main unit. Unknown symbols add nothing and text without
    // a number reads 0. *valid (when given) tells whether the whole text was
    // a well-formed expression: every term holds numbers, every symbol is an
    // input unit and nothing is left over.
    double Parse(std::wstring_view text, double* out = nullptr, bool* valid = nullptr) const;

    // Main units to millimetres and back.
    double ToInternal(double value, double* out = nullptr) const;
    double FromInternal(double value, double* out = nullptr) const;

    const std::vector<CDimUnit>& GetDisplayUnits() const { return m_arrDisplayUnits; }
    const std::vector<CDimUnit>& GetInputUnits() const { return m_arrInputUnits; }
    double GetBaseCoef() const { return m_dBaseCoef; }

    // Whether Format appends the main unit's symbol; callers that want the
    // number alone clear it around a call.
    bool m_bShowSymbol = true;

private:
    static void FillUnits(std::vector<CDimUnit>& units, std::wstring_view text, std::span<const double> factors);
    const CDimUnit* MainDisplayUnit() const;
    double ParseTerm(std::wstring_view term, bool& valid) const;

    std::vector<CDimUnit> m_arrDisplayUnits;
    std::vector<CDimUnit> m_arrInputUnits;
    double m_dBaseCoef = 1.0;
};
