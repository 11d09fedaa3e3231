#pragma once
// The header step of the linear line page, without its window: which
// conductor arrangements, second-list variants and ranges the working line
// may take, the rating field with its shifted JB ratings and its spin, the
// remark of a chosen range, and storing the chosen header into the working
// line. The form (CLinearDlg) shows the lists this class builds and hands
// back what the user chose.
//
// The working line is the form model's current line (m_nCurLine).

#include <optional>
#include <string>
#include <vector>

class CLinearFormModel;
class CLinearLine;

struct CLinearComboItem {
    std::wstring text;
    int data = 0;
    bool operator==(const CLinearComboItem&) const = default;
};

// A combo box's content and selection (-1: none).
struct CLinearComboList {
    std::vector<CLinearComboItem> items;
    int selection = -1;
    // The combo's rules for an item: the index of the item with exactly this
    // text, or the new index after adding it with the data.
    int Add(const std::wstring& text, int data);
    // The last index whose data equals data, or -1.
    int FindData(int data) const;
    int SelectedData(int fallback = -1) const;
    std::wstring SelectedText() const;
};

// What the header shows for a line (FillLineHeader).
struct CLinearHeaderView {
    std::wstring title;
    CLinearComboList conductors;
    CLinearComboList variants;
    std::wstring rating;
    CLinearComboList ranges;
    int lightingSelection = 1;
    // 0 when a stored choice of the line is no longer offered.
    int result = 1;
};

// The ranges a typed rating lists (FillRangeList).
struct CLinearRangeFill {
    CLinearComboList ranges;
    // A new text for the rating field (the shifted JB ratings), when any.
    std::optional<int> shownRating;
};

// The remark of a chosen range (OnRangeSelected).
struct CLinearRangeRemark {
    int message = 0;      // 0: none
    bool lighting = false; // the lighting list is shown
};

class CLinearLineHeader {
public:
    explicit CLinearLineHeader(CLinearFormModel& model) : m_model(model) {}

    // Text of a conductor arrangement (12 to 17) in a family.
    static std::wstring ArrangementText(int code, int family);
    // Text of a second-list variant (18 or 19) in a family.
    static std::wstring VariantText(int variant, int family);
    // "%s  %d A" of a range code without its trailing blanks.
    static std::wstring RangeItemText(int range, int rating);
    // The page title: five blanks, the family, " - " and the label (or
    // "New line").
    std::wstring Title() const;

    // The header of the working line in a mode (0 editing, 1 and 5 read
    // only); the shifted rating is cleared.
    CLinearHeaderView Fill(int mode);
    // The ranges that offer a typed rating with arrangement c and variant v.
    CLinearRangeFill FillRanges(const std::wstring& typedRating, int c, int v);
    // The conductor arrangements of a lighting line after the second list
    // changed to variant v.
    CLinearComboList LightingConductors(int v);
    // The rating the spin writes: a negative delta the next higher offered
    // rating, a positive one the next lower; none at either end.
    std::optional<int> SpinRating(const std::wstring& typedRating, int c, int v, int delta);
    // The remark of a selected range text.
    CLinearRangeRemark RangeRemark(const std::wstring& rangeText) const;
    // A typed rating: the signed whole number at its start, 0 when none.
    static int ParseRating(const std::wstring& text);
    // Stores the header into the working line: the range item's text and
    // data, the conductor and variant data, and whether item 0 of the
    // lighting list is selected.
    void Confirm(const std::wstring& rangeText, int rangeCode, int conductors, int variant, bool lightingItem0);

    int ShiftedRating() const { return m_nShiftedRating; }
    void SetShiftedRating(int rating) { m_nShiftedRating = rating; }

private:
    CLinearLine& Line();
    const CLinearLine& Line() const;
    // Per range code, the smallest offered rating at least a (0: dropped).
    std::vector<int> SmallestRatings(int a, int c, int v);
    // The offered ratings of a range code with arrangement c.
    std::vector<int> Ratings(int code, int c);
    bool RangeAllows(int code, int c, int v);
    bool RangeOffered(int code);

    CLinearFormModel& m_model;
    int m_nShiftedRating = 0;
};
