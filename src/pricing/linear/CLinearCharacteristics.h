#pragma once
// The characteristics step of the linear line page, without its window:
// which controls the working line's option row offers and in which order
// they are stacked, the tap-off count and heading, the remark of a mounting
// height, the connection options a click resets, the checks of the typed
// values and storing them into the line's slots, and the lengths kept in
// whole centimetres with decimetre precision.
//
// The working line is the form model's current line (m_nCurLine).

#include <array>
#include <optional>
#include <string>
#include <vector>

class CLinearFormModel;
class CLinearLine;

// One control placed by the form's stacking (CLinearDlg::PlaceControl).
struct CLinearPlaceStep {
    // Decorations of a caption given as a message.
    static constexpr int kColon = 1;   // " :" at the end
    static constexpr int kDash = 2;    // "- " in front
    static constexpr int kHeading = 8; // four blanks in front

    int id = 0;
    int mode = 2; // 1: placed and the row closed; 2: placed on the current row
    int t = 0;    // a message number (above 10) or a downward offset (1 to 9)
    int flags = 0;
    bool operator==(const CLinearPlaceStep&) const = default;
};

// The values the page's controls hold when the step is confirmed.
struct CLinearCharacteristicsInput {
    // Check boxes by id (1162, 1171, 1174, 1176, 1193, 1195, 1197, 1209,
    // 1228, 1230, 1231): 1 checked.
    int Check(int id) const;
    std::vector<std::pair<int, int>> checks;
    float totalLength = 0;   // 1163, m
    float lengthNoTap = 0;   // 1180, m
    float floorHeight = 0;   // 1187, m
    float lengthIP54 = 0;    // 1189, m
    int rigidChanges = 0;    // 1182
    int flexibleChanges = 0; // 1184
    int floors = 0;          // 1167
};

// A refusal of the typed values: a message and the text after it.
struct CLinearCharacteristicsRefusal {
    int message = 0;
    std::wstring suffix;
};

class CLinearCharacteristics {
public:
    static constexpr int IDC_HEADING_TAPOFFS = 1198;
    // Every control the step shows or hides.
    static const std::vector<int>& Controls();

    explicit CLinearCharacteristics(CLinearFormModel& model) : m_model(model) {}

    // The working line's option row (the corrections of its range included).
    std::array<int, 35> OptionRow();
    // The controls offered, in stacking order.
    std::vector<CLinearPlaceStep> Placement();
    // Units (not slots) of tap-off slots 30 to 129; one less in the
    // lighting variant.
    int TapOffCount() const;
    // The message of the tap-off heading 1198.
    int TapOffHeading() const;
    // Whether the working line is the lighting variant of a family-3 line.
    bool IsLightingVariant() const;

    // The remark a mounting height h (decimetres) gives the caption of
    // 1179 on a line of range code; none when the height has none.
    static std::optional<std::wstring> HeightRemark(int h, int range, wchar_t decimal);
    // The caption 1179 with a remark: the text before its first "(", then
    // " (", the remark and ")".
    static std::wstring WithRemark(const std::wstring& caption, const std::wstring& remark);

    // A click on a connection box resets the connection options of its
    // group (0 upstream, 1 downstream) from the option row.
    void ResetConnectionSlots(int id, int group, bool checked);

    // The checks of the typed values (floor height, IP54 length); nothing
    // when they are accepted.
    std::optional<CLinearCharacteristicsRefusal> Check(const CLinearCharacteristicsInput& input, wchar_t decimal);
    // Stores the values into the working line's slots.
    void Store(const CLinearCharacteristicsInput& input);

    // Metres rounded to decimetres: the centimetres, the rounded metres and
    // the text "%d%c%02d" (or "%d" for whole metres).
    static int RoundLength(float& metres, wchar_t decimal, std::wstring* text = nullptr);
    // The text with the decimal separator replaced by '.' (toDot) or '.'
    // replaced by the separator.
    static std::wstring SwapDecimal(const std::wstring& text, wchar_t decimal, bool toDot);

private:
    CLinearLine& Line();
    const CLinearLine& Line() const;

    CLinearFormModel& m_model;
};
