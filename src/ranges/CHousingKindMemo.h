#pragma once
// The device-housing row of an element body, remembered by what the
// element's size key is made of: the element's type, subtype and Calibre,
// and the run's catalogue code, Calibre, table prefix, neutral, dev-type
// rows and tables. Building the key (a reference over a blank template)
// takes some hundred steps, and every realignment asks it for every element
// again, while a run holds only a few kinds of element. The run's part is
// compared on each look-up: any change of it forgets every kind remembered.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CDevHousingRow;
struct CDevTypeRow;
struct CRangeTables;

class CHousingKindMemo {
public:
    // What the run gives every key.
    struct RunState {
        std::wstring_view catalog;
        std::wstring_view calibre;
        std::wstring_view prefix;
        // The run's "Neutral"; null without one.
        const std::wstring* neutral = nullptr;
        const CRangeTables* tables = nullptr;
        const std::vector<CDevTypeRow>* devTypes = nullptr;
    };
    // What the element gives its key.
    struct ElementKind {
        int type = 0;
        int subtype = 0;
        std::wstring_view calibre;
    };

    // The row remembered for the kind in this run state (null for "no
    // row"); false when none is remembered.
    bool Find(const RunState& run, const ElementKind& kind, const CDevHousingRow*& row);
    // Remembers the row of the kind in the run state of the last Find.
    void Remember(const ElementKind& kind, const CDevHousingRow* row);

    // While a calculation runs, nothing changes the run's part of the keys.
    // A kind found or remembered by a full Find during the calculation is
    // marked; FindChecked then answers it without the run state. The marks
    // start empty (a kind remembered before the calculation is checked again
    // the first time it is asked for) and are dropped when the outermost
    // calculation ends, however it ends.
    class Calculation {
    public:
        explicit Calculation(CHousingKindMemo& memo);
        ~Calculation();
        Calculation(const Calculation&) = delete;
        Calculation& operator=(const Calculation&) = delete;

    private:
        CHousingKindMemo& m_memo;
        bool m_bOuter;
    };
    // The row of a kind already checked by a Find during the running
    // calculation; false outside a calculation or for a kind not yet checked.
    // Asked for every element size of a calculation: kept inline.
    bool FindChecked(const ElementKind& kind, const CDevHousingRow*& row) const
    {
        if (!m_bCalculating)
            return false;
        for (const Entry& entry : m_entries) {
            if (!entry.checked || entry.type != kind.type || entry.subtype != kind.subtype ||
                entry.calibre.size() != kind.calibre.size())
                continue;
            std::size_t i = 0;
            while (i < kind.calibre.size() && entry.calibre[i] == kind.calibre[i])
                ++i;
            if (i == kind.calibre.size()) {
                row = entry.row;
                return true;
            }
        }
        return false;
    }

private:
    bool Holds(const RunState& run) const;
    void DropChecks();

    struct Entry {
        int type;
        int subtype;
        std::wstring calibre;
        const CDevHousingRow* row;
        // Checked by a Find of the running calculation.
        bool checked = false;
    };

    bool m_bKnown = false;
    std::wstring m_strCatalog;
    std::wstring m_strCalibre;
    std::wstring m_strPrefix;
    bool m_bNeutral = false;
    std::wstring m_strNeutral;
    const CRangeTables* m_pTables = nullptr;
    const CDevHousingRow* m_pHousingRows = nullptr;
    std::size_t m_nHousingRows = 0;
    const std::vector<CDevTypeRow>* m_pDevTypes = nullptr;
    const CDevTypeRow* m_pDevTypeRows = nullptr;
    std::size_t m_nDevTypeRows = 0;
    std::vector<Entry> m_entries;
    bool m_bCalculating = false;
};
