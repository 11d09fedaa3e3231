#pragma once
// How a range reads its catalogue tables into a table set: which tables,
// which filter and sort each read uses, and the range's own rules (the
// derating pass, the option labels, the two-length junction, the element
// types it drops). Each range class fills one for its table set; the loader
// (RangeTableLoader) reads by it.

#include <functional>
#include <string>
#include <vector>

struct CRangeLoadSpec {
    // Where option rows go.
    enum class OptionList { Neutral, Second };
    // How the label of a LANG "1" option row is made from its LIB.
    enum class LabelRule {
        Text,      // LIB is a number of a language text
        Composite  // LIB mixes characters with five-digit text numbers
    };

    // One read of an option table: its filter, its sort and its list.
    struct COptionPass {
        std::string filter;
        std::string sort;
        OptionList list = OptionList::Neutral;
    };
    // One option table ("_L_OPTIONS", "_L_NEUTRAL", "_L_GROUND") and its reads.
    struct COptionTable {
        std::wstring suffix;
        std::vector<COptionPass> passes;
    };

    // The code the table names start with ("JTA", "JX1").
    std::wstring tableCode;
    std::string splitFilter;
    std::string ratingFilter;
    // The derating pass of "_CALIBRE" (sorted by ID); empty: none.
    std::string deratingFilter;
    std::vector<COptionTable> optionTables;
    LabelRule labelRule = LabelRule::Text;
    // An option row whose ID is empty gets the ID " ".
    bool blankEmptyOptionId = false;
    // A second-list row with this ID is not taken; empty: every row.
    std::wstring skippedSecondId;
    std::string housingFilter;
    // JUNCTIONLE "a/b" stores a + b * 100000.
    bool twoLengthJunction = false;
    // The filter of one element kind's "_DEVICES" rows.
    std::function<std::string(const std::wstring& kind)> deviceFilter;
    // Whether a row of that kind and SUBID (as whole numbers) is dropped;
    // none: no row is.
    std::function<bool(int kind, int subId)> dropDevice;
};
