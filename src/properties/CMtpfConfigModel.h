#pragma once
// The configuration model of the tap-off frame configurator: twenty
// properties with their value lists and value states, the rules that
// restrict values by the choices made elsewhere and decide which property
// each of the thirteen dialog rows shows, the text recorded for each plate
// position, the plate count, the configuration text, the frame data and
// the acceptance checks. Pure: the dialog (CMtpfConfigDlg) owns one and
// shows it; labels come from a text source given at construction.
//
// Rows are numbered 1 to 13: rows 1 to 3 show the frame ("FramePos",
// "FrameW", "FrameH"), row 13 the plate position ("Config"), rows 4 to 12
// what the rules bind there.

#include "platform/core/WinTypes.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CMtpfValue {
    enum : int { forbidden = -1, allowed = 0, selected = 1 };
    std::wstring m_strToken;
    std::wstring m_strLabel; // "!Edit!" marks a free-number property
    int m_nState = allowed;
};

struct CMtpfProperty {
    std::wstring m_strName;
    std::wstring m_strLabel;
    std::vector<CMtpfValue> m_values; // at most 50
    // A free number: its single value holds the typed number as its token.
    bool IsFreeNumber() const { return !m_values.empty() && m_values.front().m_strLabel == kEditMarker; }
    // The selected value's index, -1 when none.
    int SelectedIndex() const;
    static constexpr std::wstring_view kEditMarker = L"!Edit!";
};

// The frame a configuration describes, as a tap-off choice takes it.
struct CMtpfFrame {
    int m_nCode = 0;            // 1 double + 2 width 423 + 4 bottom
    std::wstring m_strReference; // "JSD270MF41" ...
    std::array<int, 6> m_nDims{}; // sizes along f1, f2, f0, offsets along f1, f2, f0
};

class CMtpfConfigModel {
public:
    static constexpr int kMaxProperties = 20;
    static constexpr int kMaxValues = 50;
    static constexpr int kRows = 13;
    static constexpr int kConfigRow = 13;
    // The messages of the acceptance checks.
    static constexpr UINT kNoBreaker = 30260;
    static constexpr UINT kNoSockets = 30261;
    static constexpr UINT kBreakerNeedsBigSockets = 30262;

    // Language texts by message number; none gives empty labels.
    using TextSource = std::function<std::wstring(UINT)>;
    explicit CMtpfConfigModel(TextSource texts = {});

    // Appends a property: its values are the "/"-separated tokens (one
    // empty token for an empty list), labelled by the "/"-separated pieces
    // of the value-label message; message 0 makes a free-number property.
    // Ignored beyond twenty properties.
    void AddProperty(std::wstring_view name, UINT labelId, std::wstring_view tokens, UINT valueLabelId);
    // The twenty configurator properties, in their fixed order.
    void AddStandardProperties();
    // Binds rows 1 to 3 and 13 to the frame and the position, empties the
    // others and gives each its first value.
    void BindStandardRows();

    int FindProperty(std::wstring_view name) const;
    const CMtpfProperty* Property(std::wstring_view name) const;
    CMtpfProperty* Property(std::wstring_view name);
    const std::vector<CMtpfProperty>& Properties() const { return m_properties; }
    // The token of the selected value; "" when none or no such property.
    std::wstring GetSelectedValue(std::wstring_view name) const;
    // Sets a value's state: 1 selects it (others of the property become
    // allowed), -1 forbids it, 2 allows a forbidden value; the tokens "<"
    // and ">" select the first or last allowed value when none is selected,
    // "=" changes nothing. 0 when no property has the name, else 1.
    int SetValueState(std::wstring_view name, std::wstring_view token, int state);
    void AllowValue(std::wstring_view name, std::wstring_view token, bool allow);
    // Selects the token (or "=" to keep the selection) and runs the rules
    // that follow from that property.
    void ApplyRules(std::wstring_view name, std::wstring_view token);
    // Shows a property in row 1 to 13 and gives it a selection; an unknown
    // (or empty) name empties the row and every later row up to row 12.
    void BindRow(int row, std::wstring_view name);
    // The property of a row; null for an empty row.
    const CMtpfProperty* RowProperty(int row) const;
    // The row's "/Name=token" segment; empty for an empty row.
    std::wstring RowSegment(int row) const;
    // The concatenated segments of rows 1 to 13.
    std::wstring PositionText() const;
    // Sets a free number: a positive integer as its decimal text, anything
    // else as an empty text. Returns the text stored.
    std::wstring SetFreeNumber(std::wstring_view name, std::wstring_view typed);

    // Records a position text under its "Config" token.
    void SavePosition(std::wstring_view text);
    // Restores what was recorded for a position token (frame choices
    // excepted); a position never recorded starts with no plate.
    void RestorePosition(std::wstring_view token);
    // Records a starting configuration's positions and selects the frame
    // of the last one (no selection when it names none).
    void LoadConfiguration(std::wstring_view text);
    const std::wstring& PositionTextOf(int configIndex) const;

    int PlateMaximum() const;
    int PlateCount() const;
    // The frame's width as an integer ("FrameW").
    int FrameWidth() const;
    // The position texts of the frame, each completed with the frame and
    // followed by "|".
    std::wstring ConfigurationText() const;
    // 0 when the configuration may be accepted, else the message of the
    // first failing check.
    UINT FailedCheck() const;
    CMtpfFrame Frame() const;

    // The bounds the cut-out dimensions are counted with.
    static bool CutOutFits(int width, int a, int b, int c, int d);

private:
    std::wstring Text(UINT id) const { return m_texts ? m_texts(id) : std::wstring(); }
    bool Selected(std::wstring_view name, std::wstring_view token) const { return GetSelectedValue(name) == token; }
    void BindRows(int first, std::initializer_list<std::wstring_view> names);
    void RunFollowingRules(std::wstring_view name);
    void ConfigRules();
    void PlateTypeRules();
    void SocketCutOutRules();
    void NbOutputsRules();
    void NbModulesRules();
    void RailRules();
    bool CountsAsPlate(const std::wstring& position) const;
    // The texts of the plate positions the frame offers that were recorded.
    std::vector<std::wstring> UsedPositions() const;

    TextSource m_texts;
    std::vector<CMtpfProperty> m_properties;
    std::array<int, kRows> m_rows;
    std::array<std::wstring, kMaxValues> m_positions;
};
