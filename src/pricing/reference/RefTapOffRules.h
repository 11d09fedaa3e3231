#pragma once
// The tap-off unit rules of REF_COFF as the reference side reads them: every
// record with the fields the line page and its choice dialogs use, which
// records belong to a line kind (its product "J" + range letter, "JBKD" too
// for kinds 0 to 2, "JBL" for the lighting cables, kind 9), and the tap-off
// defaults of a kind: which of its seven tap-off categories the table has
// rules for, the automatic slot word of categories 1 to 4, and for JDP the
// slot of each section type.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qlm {
class CDbfContext;
class CDbfTable;
} // namespace qlm

// The kind of the lighting cables ("JBL"), used for a line of variant 3.
inline constexpr int kRefKindCable = 9;

struct CRefTapOffRow {
    std::wstring m_strProd; // padded to its width
    std::wstring m_strParam;
    int m_nFct = 0;
    std::wstring m_strPos;
    std::wstring m_strCal;
    std::wstring m_strPol;
    std::wstring m_strIP1;
    std::wstring m_strIP2;
    std::wstring m_strTyp1;
    std::wstring m_strTyp2;
    std::wstring m_strRef2;

    // PARAM empty or holding "R".
    bool IsReferenceRule() const;
    // The record answers the query of a kind (0 to 8, or 9 for "JBL").
    bool BelongsTo(int kind, int specialMode) const;
};

std::vector<CRefTapOffRow> ReadRefTapOffRows(qlm::CDbfTable& table);
// Every rule of REF_COFF.DBF in dbfDir; nothing when the table cannot be
// opened.
std::optional<std::vector<CRefTapOffRow>> LoadRefTapOffRows(qlm::CDbfContext& context, const std::wstring& dbfDir);

// The tap-off defaults of a kind from the rows: each of the seven category
// values (the kind's tap-off positions) is kept only where a rule of that
// category exists, else 0; slot words 1 to 4 that are still 0 get the slot
// of their category's first rule (FCT - 1) with the protection code 54
// (1 for the cables); sectionSlots (nine entries, or null) get -1, then the
// slot of each rule whose IP2 reads "C" and a section type digit. Nothing
// changes when the first five category values are all 0.
void ApplyRefTapOffDefaults(const std::vector<CRefTapOffRow>& rows, int kind, int specialMode,
                            std::array<int, 7>& categories, std::array<int, 5>& slotWords, int* sectionSlots);

// The same from REF_COFF.DBF in dbfDir; false, with the seven categories
// cleared, when the table cannot be opened.
bool LoadRefTapOffDefaults(qlm::CDbfContext& context, const std::wstring& dbfDir, int kind, int specialMode,
                           std::array<int, 7>& categories, std::array<int, 5>& slotWords, int* sectionSlots);
