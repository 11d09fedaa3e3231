/*
 * Holds the configurator's properties, each with a list of values that are forbidden, allowed or
 * selected, and keeps them consistent. A change enters through ApplyRules, which sets the value
 * and then walks down the dependent properties, allowing or forbidding values, choosing a
 * replacement where a selection was lost and rebinding rows. The bound rows yield one text per
 * position, stored in m_positions at the index of the matching "Config" value. Plate count,
 * acceptance checks and the final configuration text are all computed from those stored texts, so
 * a position must be saved before it counts.
 */
#include "properties/CMtpfConfigModel.h"

#include "platform/base/NumberText.h"
#include "runs/MtpfConfigText.h"

#include <algorithm>
#include <climits>

namespace {

struct CStandardProperty {
    const wchar_t* name;
    const wchar_t* tokens;
    UINT label;
    UINT valueLabels;
};

// The order of the tokens matters: "<" selects the first allowed one and ">" the last. The value
// labels come as one text split at slashes and are matched to the tokens by position. A to D have
// an empty token and no label text, which makes them free numbers.
constexpr CStandardProperty kStandardProperties[] = {
    {L"FramePos", L"front/bottom", 30222, 30223},
    {L"FrameW", L"270/423", 30224, 30225},
    {L"FrameH", L"single/double", 30226, 30227},
    {L"Config", L"top/front/front2/bottom/rear/rear2/acc", 30228, 30229},
    {L"PlateType", L"none/sockets/breaker/connectors/blank/cutout", 30232, 30233},
    {L"SocketType", L"panel/wander", 30234, 30235},
    {L"SocketCutOut", L"6585/90100/100107/25/32/40/50", 30236, 30237},
    {L"Finish", L"blank/noblank", 30238, 30239},
    {L"NbOutputs", L"1/2/3/4/5/6", 30240, 30241},
    {L"Color", L"9001/9003/6032/3001/1003/5005/9004", 30242, 30243},
    {L"BreakerType", L"zarn7/wqvr", 30244, 30245},
    {L"NbModules",
     L"1/1.5/2/2.5/3/3.5/4/4.5/5/5.5/6/6.5/7/7.5/8/8.5/9/9.5/10/10.5/11/11.5/12/12.5/13/13.5/14/14.5/15/15.5/16/"
     L"16.5/17/17.5/18/18.5/19/19.5/20/20.5/21",
     30246, 30247},
    {L"NbPoles", L"3/4", 30248, 30249},
    {L"RailBar", L"1/2", 30250, 30251},
    {L"Rail", L"0/1/2/3", 30252, 30253},
    {L"LED", L"0/1", 30254, 30255},
    {L"A", L"", 30256, 0},
    {L"B", L"", 30257, 0},
    {L"C", L"", 30258, 0},
    {L"D", L"", 30259, 0},
};

// Gives at least one piece, an empty one for empty text, as long as the limit is above 0.
// "270/423" becomes "270" and "423"; text with a leading slash starts with an empty piece, and
// pieces past the limit are dropped.
std::vector<std::wstring> SplitSlashes(std::wstring_view text, std::size_t limit)
{
    std::vector<std::wstring> pieces;
    while (pieces.size() < limit) {
        const std::size_t slash = text.find(L'/');
        pieces.emplace_back(text.substr(0, slash));
        if (slash == std::wstring_view::npos)
            break;
        text.remove_prefix(slash + 1);
    }
    return pieces;
}

int TokenInt(std::wstring_view token)
{
    // The clamp comes before the cast because long can be wider than int on some platforms.
    return static_cast<int>(std::clamp<long>(qlm::ParseLongPrefix(token), INT_MIN, INT_MAX));
}

// The module counts as list ranges (inclusive) of "NbModules".
bool ModulesIn(std::wstring_view token, double low, double high)
{
    const double value = qlm::ParseDoublePrefix(token);
    return value >= low && value <= high;
}

} // namespace

int CMtpfProperty::SelectedIndex() const
{
    for (std::size_t i = 0; i < m_values.size(); ++i)
        if (m_values[i].m_nState == CMtpfValue::selected)
            return static_cast<int>(i);
    return -1;
}

// -1 marks a row without a property, as 0 is already a valid property index.
CMtpfConfigModel::CMtpfConfigModel(TextSource texts) : m_texts(std::move(texts)) { m_rows.fill(-1); }

void CMtpfConfigModel::AddProperty(std::wstring_view name, UINT labelId, std::wstring_view tokens, UINT valueLabelId)
{
    // Once the table is full, further properties are dropped without a sign to the caller.
    if (static_cast<int>(m_properties.size()) >= kMaxProperties)
        return;
    CMtpfProperty property;
    property.m_strName = name;
    property.m_strLabel = Text(labelId);
    for (std::wstring& token : SplitSlashes(tokens, kMaxValues))
        property.m_values.push_back({std::move(token), {}, CMtpfValue::allowed});
    std::vector<std::wstring> labels = SplitSlashes(Text(valueLabelId), kMaxValues);
    // The marker in the first label stands for a typed number. front() is valid here because
    // SplitSlashes returns a piece even for empty text.
    if (valueLabelId == 0)
        labels.front() = CMtpfProperty::kEditMarker;
    // Surplus labels are ignored, and values without one keep an empty label.
    for (std::size_t i = 0; i < labels.size() && i < property.m_values.size(); ++i)
        property.m_values[i].m_strLabel = std::move(labels[i]);
    m_properties.push_back(std::move(property));
}

void CMtpfConfigModel::AddStandardProperties()
{
    for (const CStandardProperty& p : kStandardProperties)
        AddProperty(p.name, p.label, p.tokens, p.valueLabels);
}

void CMtpfConfigModel::BindStandardRows()
{
    BindRow(1, L"FramePos");
    BindRow(2, L"FrameW");
    BindRow(3, L"FrameH");
    BindRow(4, L"");
    BindRow(kConfigRow, L"Config");
}

int CMtpfConfigModel::FindProperty(std::wstring_view name) const
{
    for (std::size_t i = 0; i < m_properties.size(); ++i)
        if (m_properties[i].m_strName == name)
            return static_cast<int>(i);
    return -1;
}

const CMtpfProperty* CMtpfConfigModel::Property(std::wstring_view name) const
{
    const int index = FindProperty(name);
    return index < 0 ? nullptr : &m_properties[static_cast<std::size_t>(index)];
}

CMtpfProperty* CMtpfConfigModel::Property(std::wstring_view name)
{
    const int index = FindProperty(name);
    return index < 0 ? nullptr : &m_properties[static_cast<std::size_t>(index)];
}

std::wstring CMtpfConfigModel::GetSelectedValue(std::wstring_view name) const
{
    const CMtpfProperty* property = Property(name);
    if (!property)
        return {};
    for (const CMtpfValue& value : property->m_values)
        if (value.m_nState > CMtpfValue::allowed)
            return value.m_strToken;
    return {};
}

// Sets one value's state and returns 0 only for an unknown property. Three tokens are commands:
// "=" changes nothing, while "<" and ">" select the first or last allowed value, but only if
// nothing is selected yet. Selecting a token does not check whether it is forbidden, so the rules
// have to run afterwards.
int CMtpfConfigModel::SetValueState(std::wstring_view name, std::wstring_view token, int state)
{
    CMtpfProperty* property = Property(name);
    if (!property)
        return 0;
    if (token == L"=")
        return 1;
    const bool first = token == L"<";
    const bool last = token == L">";
    // This replaces the caller's state so that the loop below does not clear an existing
    // selection.
    if (first || last)
        state = 2;
    // The typed text becomes the value's token first, so the loop below finds a match and selects
    // it.
    if (state == CMtpfValue::selected && property->IsFreeNumber())
        property->m_values.front().m_strToken = token;
    for (CMtpfValue& value : property->m_values) {
        if (value.m_strToken == token) {
            // A state above selected is not stored: it only lifts a forbidden value to allowed and
            // leaves an allowed or selected one as it is.
            if (state <= CMtpfValue::selected)
                value.m_nState = state;
            else if (value.m_nState == CMtpfValue::forbidden)
                value.m_nState = CMtpfValue::allowed;
        } else if (value.m_nState == CMtpfValue::selected && state == CMtpfValue::selected) {
            // One selection per property: choosing a token releases the one before. A token that
            // matches no value still releases it, leaving nothing selected.
            value.m_nState = CMtpfValue::allowed;
        }
    }
    if (property->SelectedIndex() >= 0 || (!first && !last))
        return 1;
    // Reached only for "<" or ">" with no selection. If every value is forbidden, the property
    // stays without one.
    auto& values = property->m_values;
    const auto isAllowed = [](const CMtpfValue& value) { return value.m_nState == CMtpfValue::allowed; };
    if (first) {
        const auto it = std::find_if(values.begin(), values.end(), isAllowed);
        if (it != values.end())
            it->m_nState = CMtpfValue::selected;
    } else {
        const auto it = std::find_if(values.rbegin(), values.rend(), isAllowed);
        if (it != values.rend())
            it->m_nState = CMtpfValue::selected;
    }
    return 1;
}

// Forbidding the selected value also takes its selection away, so the rule methods follow up with
// "<" or ">" to choose another.
void CMtpfConfigModel::AllowValue(std::wstring_view name, std::wstring_view token, bool allow)
{
    SetValueState(name, token, allow ? 2 : CMtpfValue::forbidden);
}

// Binding also makes sure the property has a selection, keeping one it already has. A name that is
// not found, such as "", unbinds this row and those after it up to row 12; a later row keeps its
// binding.
void CMtpfConfigModel::BindRow(int row, std::wstring_view name)
{
    if (row < 1 || row > kRows)
        return;
    const int index = FindProperty(name);
    if (index >= 0) {
        m_rows[static_cast<std::size_t>(row - 1)] = index;
        SetValueState(name, L"<", CMtpfValue::selected);
        return;
    }
    for (int r = row; r <= 12; ++r)
        m_rows[static_cast<std::size_t>(r - 1)] = -1;
}

void CMtpfConfigModel::BindRows(int first, std::initializer_list<std::wstring_view> names)
{
    int row = first;
    for (std::wstring_view name : names)
        BindRow(row++, name);
    // Unbinding the row after the last name removes what a longer plate type left behind. Five
    // names from row 5 fill rows 5 to 9 and clear 10 to 12.
    if (row <= 12)
        BindRow(row, L"");
}

const CMtpfProperty* CMtpfConfigModel::RowProperty(int row) const
{
    if (row < 1 || row > kRows)
        return nullptr;
    const int index = m_rows[static_cast<std::size_t>(row - 1)];
    return index < 0 ? nullptr : &m_properties[static_cast<std::size_t>(index)];
}

std::wstring CMtpfConfigModel::RowSegment(int row) const
{
    const CMtpfProperty* property = RowProperty(row);
    if (!property)
        return {};
    // The segments, such as "/FrameW=270", are what RestorePosition later splits again, so name,
    // "=" and the leading slash must keep this form.
    if (property->IsFreeNumber())
        return L"/" + property->m_strName + L"=" + property->m_values.front().m_strToken;
    return L"/" + property->m_strName + L"=" + GetSelectedValue(property->m_strName);
}

std::wstring CMtpfConfigModel::PositionText() const
{
    std::wstring text;
    for (int row = 1; row <= kRows; ++row)
        text += RowSegment(row);
    return text;
}

std::wstring CMtpfConfigModel::SetFreeNumber(std::wstring_view name, std::wstring_view typed)
{
    CMtpfProperty* property = Property(name);
    if (!property || !property->IsFreeNumber())
        return {};
    const long number = qlm::ParseLongPrefix(typed);
    // Zero, negative and too large numbers are stored as empty text. The returned text is the one
    // kept, for the caller to show.
    std::wstring text = number > 0 && number <= INT_MAX ? qlm::FormatInt(number) : std::wstring();
    property->m_values.front().m_strToken = text;
    return text;
}

// Sets a value and then runs the rules that depend on it. With "=" the selection stays and only
// the dependent rules run, which is how one rule starts the next.
void CMtpfConfigModel::ApplyRules(std::wstring_view name, std::wstring_view token)
{
    if (SetValueState(name, token, CMtpfValue::selected) == 0)
        return;
    RunFollowingRules(name);
}

// The calls run strictly downwards, for example from "FramePos" through "Config", "PlateType",
// "SocketType" and "SocketCutOut" to "NbOutputs". A new rule that led back up this chain would
// recurse without end.
void CMtpfConfigModel::RunFollowingRules(std::wstring_view name)
{
    if (name == L"FramePos" || name == L"FrameH") {
        ApplyRules(L"Config", L"=");
    } else if (name == L"FrameW") {
        // The width limits only the number of outputs and modules, so the rows stay bound as they
        // are.
        ApplyRules(L"NbOutputs", L"=");
        ApplyRules(L"NbModules", L"=");
    } else if (name == L"Config") {
        ConfigRules();
    } else if (name == L"PlateType") {
        PlateTypeRules();
    } else if (name == L"SocketType") {
        ApplyRules(L"SocketCutOut", L"=");
    } else if (name == L"SocketCutOut") {
        SocketCutOutRules();
    } else if (name == L"NbOutputs") {
        NbOutputsRules();
    } else if (name == L"BreakerType") {
        if (Selected(L"BreakerType", L"zarn7")) {
            BindRows(6, {L"Finish", L"NbModules", L"Color"});
            ApplyRules(L"Finish", L"=");
        } else {
            BindRows(6, {L"NbPoles", L"Color"});
        }
    } else if (name == L"Finish") {
        ApplyRules(L"NbModules", L"=");
    } else if (name == L"NbModules") {
        NbModulesRules();
    } else if (name == L"RailBar") {
        // The second rail bar exists only for bottom mounting. If forbidding it removed the
        // selection, "<" falls back to "1" before the rail count is worked out from it.
        AllowValue(L"RailBar", L"2", Selected(L"FramePos", L"bottom"));
        SetValueState(L"RailBar", L"<", CMtpfValue::selected);
        ApplyRules(L"Rail", L"=");
    } else if (name == L"Rail") {
        RailRules();
    }
}

void CMtpfConfigModel::ConfigRules()
{
    const bool front = Selected(L"FramePos", L"front");
    const bool twoHigh = Selected(L"FrameH", L"double");
    // Not counting "acc", this leaves as many positions as PlateMaximum expects: a single front
    // frame has top, front and bottom, a double one also front2 and rear2.
    AllowValue(L"Config", L"top", front);
    AllowValue(L"Config", L"rear", !front);
    AllowValue(L"Config", L"front2", twoHigh);
    AllowValue(L"Config", L"rear2", twoHigh);
    SetValueState(L"Config", L"<", CMtpfValue::selected);
    if (Selected(L"Config", L"acc")) {
        // The accessory position binds no "PlateType", so its text never counts as a plate.
        BindRows(4, {L"RailBar", L"Rail", L"LED"});
        ApplyRules(L"RailBar", L"=");
    } else {
        BindRow(4, L"PlateType");
        ApplyRules(L"PlateType", L"=");
    }
}

void CMtpfConfigModel::PlateTypeRules()
{
    // The breaker needs the position front or rear and the cut-out front2 or rear2. When a move to
    // another position forbids the selected type, "<" falls back to "none", the first token.
    const std::wstring position = GetSelectedValue(L"Config");
    AllowValue(L"PlateType", L"breaker", position == L"front" || position == L"rear");
    AllowValue(L"PlateType", L"cutout", position == L"front2" || position == L"rear2");
    SetValueState(L"PlateType", L"<", CMtpfValue::selected);
    const std::wstring plate = GetSelectedValue(L"PlateType");
    if (plate == L"none") {
        BindRow(5, L"");
    } else if (plate == L"sockets") {
        BindRows(5, {L"SocketType", L"SocketCutOut", L"NbOutputs", L"Color"});
        ApplyRules(L"SocketType", L"=");
    } else if (plate == L"breaker") {
        BindRow(5, L"BreakerType");
        ApplyRules(L"BreakerType", L"=");
    } else if (plate == L"cutout") {
        // From row 5 on, A to D land on rows 5 to 8, the rows that have an edit.
        BindRows(5, {L"A", L"B", L"C", L"D", L"Color"});
    } else {
        BindRows(5, {L"Color"});
    }
}

void CMtpfConfigModel::SocketCutOutRules()
{
    // Panel and wander sockets have separate sets of cut-outs, so changing the type forbids the
    // old choice and the first of the other set is taken. The number of outputs depends on the
    // result and is checked last.
    const bool panel = Selected(L"SocketType", L"panel");
    for (const wchar_t* token : {L"6585", L"90100", L"100107"})
        AllowValue(L"SocketCutOut", token, panel);
    for (const wchar_t* token : {L"25", L"32", L"40", L"50"})
        AllowValue(L"SocketCutOut", token, !panel);
    SetValueState(L"SocketCutOut", L"<", CMtpfValue::selected);
    ApplyRules(L"NbOutputs", L"=");
}

// "1" is never forbidden, so one choice remains in each case. Cut-outs 40 and 50 allow only 1; 25,
// 32 and 6585 allow up to 4, or 6 at width 423; 90100 allows 2 or 4, and 100107 allows 2 or 3. A
// selected number that is still allowed stays, otherwise the highest allowed one is taken.
void CMtpfConfigModel::NbOutputsRules()
{
    const int cutOut = TokenInt(GetSelectedValue(L"SocketCutOut"));
    const bool w423 = Selected(L"FrameW", L"423");
    const bool big = cutOut == 40 || cutOut == 50;
    const bool small = cutOut == 25 || cutOut == 32 || cutOut == 6585;
    AllowValue(L"NbOutputs", L"2", !big);
    AllowValue(L"NbOutputs", L"3", !big && (small || w423));
    AllowValue(L"NbOutputs", L"4", !big && (small || (w423 && cutOut == 90100)));
    AllowValue(L"NbOutputs", L"5", !big && w423 && small);
    AllowValue(L"NbOutputs", L"6", !big && w423 && small);
    SetValueState(L"NbOutputs", L">", CMtpfValue::selected);
}

void CMtpfConfigModel::NbModulesRules()
{
    const bool noBlank = Selected(L"Finish", L"noblank");
    const bool w423 = Selected(L"FrameW", L"423");
    const CMtpfProperty* modules = Property(L"NbModules");
    if (!modules)
        return;
    std::vector<std::wstring> tokens;
    for (const CMtpfValue& value : modules->m_values)
        tokens.push_back(value.m_strToken);
    // With "blank" only 8 and 12.5 remain at width 270 and only 21 at width 423. With "noblank"
    // width 270 allows 1 to 12.5 and width 423 the whole list. 8 and 12.5 lie outside the
    // neighbouring ranges because they follow their own rule.
    for (const std::wstring& token : tokens) {
        bool allow = false;
        if (ModulesIn(token, 1, 7.5) || ModulesIn(token, 8.5, 12))
            allow = noBlank;
        else if (token == L"8" || token == L"12.5")
            allow = noBlank || !w423;
        else if (ModulesIn(token, 13, 20.5))
            allow = noBlank && w423;
        else if (token == L"21")
            allow = w423;
        AllowValue(L"NbModules", token, allow);
    }
    SetValueState(L"NbModules", L">", CMtpfValue::selected);
}

void CMtpfConfigModel::RailRules()
{
    // Bottom mounting gives one rail, double height two more, and a second rail bar takes one
    // away. Bottom and double with one bar allow up to 3, with two bars up to 2, and a single
    // front frame only "0", which is never forbidden.
    const int n = (Selected(L"FramePos", L"bottom") ? 1 : 0) + (Selected(L"FrameH", L"double") ? 2 : 0) -
                  (Selected(L"RailBar", L"2") ? 1 : 0);
    AllowValue(L"Rail", L"1", n >= 1);
    AllowValue(L"Rail", L"2", n >= 2);
    AllowValue(L"Rail", L"3", n >= 3);
    SetValueState(L"Rail", L">", CMtpfValue::selected);
}

void CMtpfConfigModel::SavePosition(std::wstring_view text)
{
    const std::wstring token = GetConfigKey(L"Config", text);
    const CMtpfProperty* config = Property(L"Config");
    if (!config)
        return;
    // The text names its own position through its "Config" segment; a text without a known one is
    // not stored.
    for (std::size_t i = 0; i < config->m_values.size(); ++i)
        if (config->m_values[i].m_strToken == token)
            m_positions[i] = text;
}

// Selects the values recorded for a position without running rules, so the caller must apply the
// "Config" rules next. Until then a restored value may be one the present frame forbids.
void CMtpfConfigModel::RestorePosition(std::wstring_view token)
{
    if (token == L"acc") {
        for (const wchar_t* name : {L"RailBar", L"Rail", L"LED"})
            SetValueState(name, L"<", CMtpfValue::selected);
    } else {
        // A position with nothing recorded starts without a plate instead of taking over the plate
        // of the position just left.
        SetValueState(L"PlateType", L"none", CMtpfValue::selected);
    }
    const CMtpfProperty* config = Property(L"Config");
    if (!config)
        return;
    std::wstring recorded;
    for (std::size_t i = 0; i < config->m_values.size(); ++i)
        if (config->m_values[i].m_strToken == token)
            recorded = m_positions[i];
    for (const std::wstring& segment : SplitSlashes(recorded, SIZE_MAX)) {
        const std::size_t equals = segment.find(L'=');
        // Skips the empty piece before the leading slash, and the frame's own values: they are
        // common to all positions, and an older record must not undo a later change of the frame.
        if (equals == std::wstring::npos || equals == 0 || segment.starts_with(L"Frame"))
            continue;
        SetValueState(segment.substr(0, equals), segment.substr(equals + 1), CMtpfValue::selected);
    }
}

// Reads texts that each end with "|", the form ConfigurationText writes. Anything after the last
// bar is ignored, and an empty entry ends the loop. Positions the text does not name keep their
// earlier record.
void CMtpfConfigModel::LoadConfiguration(std::wstring_view text)
{
    std::wstring last;
    for (std::size_t bar = text.find(L'|'); bar != std::wstring_view::npos && bar != 0; bar = text.find(L'|')) {
        last = text.substr(0, bar);
        text.remove_prefix(bar + 1);
        const std::wstring token = GetConfigKey(L"Config", last);
        if (const CMtpfProperty* config = Property(L"Config"))
            for (std::size_t i = 0; i < config->m_values.size(); ++i)
                if (config->m_values[i].m_strToken == token)
                    m_positions[i] = last;
    }
    // Each entry carries the frame's values, so the last one read is enough. They are set without
    // rules, which the caller has to run afterwards.
    for (const wchar_t* name : {L"FramePos", L"FrameW", L"FrameH"})
        SetValueState(name, GetConfigKey(name, last), CMtpfValue::selected);
}

const std::wstring& CMtpfConfigModel::PositionTextOf(int configIndex) const
{
    // The static empty string lets an index out of range return a reference that stays valid.
    static const std::wstring none;
    return configIndex >= 0 && configIndex < kMaxValues ? m_positions[static_cast<std::size_t>(configIndex)] : none;
}

int CMtpfConfigModel::PlateMaximum() const { return Selected(L"FrameH", L"double") ? 5 : 3; }

int CMtpfConfigModel::FrameWidth() const { return TokenInt(GetSelectedValue(L"FrameW")); }

bool CMtpfConfigModel::CutOutFits(int width, int a, int b, int c, int d)
{
    // The limits depend on each other: at width 423, A may reach 377, which leaves C at most 423 -
    // 26 - 377 = 20, exactly its minimum. In the same way B at 130 leaves only 20 for D.
    return a >= 18 && a <= width - 46 && b >= 46 && b <= 130 && c >= 20 && c <= width - 26 - a && d >= 20 &&
           d <= 150 - b;
}

bool CMtpfConfigModel::CountsAsPlate(const std::wstring& position) const
{
    const std::wstring plate = GetConfigKey(L"PlateType", position);
    if (plate.empty() || plate == L"none")
        return false;
    // A cut-out counts only with dimensions that fit the frame's present width, so a change of
    // width can make a recorded plate stop counting.
    if (plate != L"cutout")
        return true;
    const auto dim = [&](const wchar_t* key) { return TokenInt(GetConfigKey(key, position)); };
    return CutOutFits(FrameWidth(), dim(L"A"), dim(L"B"), dim(L"C"), dim(L"D"));
}

int CMtpfConfigModel::PlateCount() const
{
    const CMtpfProperty* config = Property(L"Config");
    if (!config)
        return 0;
    int count = 0;
    // Records of positions the present frame forbids are passed over but not deleted, so they
    // count again when the frame is changed back.
    for (std::size_t i = 0; i < config->m_values.size(); ++i)
        if (config->m_values[i].m_nState != CMtpfValue::forbidden && CountsAsPlate(m_positions[i]))
            ++count;
    return count;
}

std::vector<std::wstring> CMtpfConfigModel::UsedPositions() const
{
    std::vector<std::wstring> used;
    const CMtpfProperty* config = Property(L"Config");
    if (!config)
        return used;
    for (std::size_t i = 0; i < config->m_values.size(); ++i)
        if (config->m_values[i].m_nState != CMtpfValue::forbidden && !m_positions[i].empty())
            used.push_back(m_positions[i]);
    return used;
}

std::wstring CMtpfConfigModel::ConfigurationText() const
{
    std::wstring text;
    for (std::wstring position : UsedPositions()) {
        // A position recorded before the frame was last changed still holds the old frame values,
        // so the current ones are written into each copy.
        for (const wchar_t* name : {L"FrameW", L"FrameH", L"FramePos"})
            position = SetConfigKey(name, GetSelectedValue(name), position);
        text += position + L"|";
    }
    return text;
}

// Returns the message id of the first check that fails, or 0 when all pass. At least one breaker
// and one sockets plate are required, and a "wqvr" breaker also needs a sockets plate with cut-out
// 40 or 50.
UINT CMtpfConfigModel::FailedCheck() const
{
    const std::vector<std::wstring> used = UsedPositions();
    const auto plateIs = [](const std::wstring& position, const wchar_t* plate) {
        return GetConfigKey(L"PlateType", position) == plate;
    };
    const auto any = [&](const auto& test) { return std::any_of(used.begin(), used.end(), test); };
    if (!any([&](const std::wstring& p) { return plateIs(p, L"breaker"); }))
        return kNoBreaker;
    if (!any([&](const std::wstring& p) { return plateIs(p, L"sockets"); }))
        return kNoSockets;
    const bool moulded =
        any([&](const std::wstring& p) { return plateIs(p, L"breaker") && GetConfigKey(L"BreakerType", p) == L"wqvr"; });
    // The plate type is tested together with the cut-out, so a cut-out key alone does not satisfy
    // the check.
    const bool bigSockets = any([&](const std::wstring& p) {
        const std::wstring cutOut = GetConfigKey(L"SocketCutOut", p);
        return plateIs(p, L"sockets") && (cutOut == L"40" || cutOut == L"50");
    });
    if (moulded && !bigSockets)
        return kBreakerNeedsBigSockets;
    return 0;
}

CMtpfFrame CMtpfConfigModel::Frame() const
{
    const bool twoHigh = Selected(L"FrameH", L"double");
    const bool bottom = Selected(L"FramePos", L"bottom");
    const bool w423 = Selected(L"FrameW", L"423");
    const int width = w423 ? 423 : 270;
    CMtpfFrame frame;
    // Each feature adds its own power of two, giving a different code from 0 to 7 for each frame:
    // double, 423 and bottom give 7.
    frame.m_nCode = (twoHigh ? 1 : 0) + (w423 ? 2 : 0) + (bottom ? 4 : 0);
    frame.m_strReference = qlm::FormatInt(width);
    frame.m_strReference = L"JSD" + frame.m_strReference + L"MF41";
    // Only the last character changes: a front frame of width 423 is "JSD423MF41", with double
    // height "JSD423MF42", and "JSD423MF43" when mounted at the bottom.
    if (twoHigh)
        frame.m_strReference.back() = bottom ? L'3' : L'2';
    // Double height makes a front frame taller, 392 instead of 210, but a bottom frame deeper, 396
    // instead of 214. The fourth dimension follows the width: 235 for 270 and 388 for 423.
    const int height = twoHigh && !bottom ? 392 : 210;
    const int depth = twoHigh && bottom ? 396 : 214;
    frame.m_nDims = {width, height, depth, width - 35, 108, 0};
    return frame;
}
