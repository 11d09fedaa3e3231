/*
 * Works out which controls the page of the current line shows, checks what the user entered and
 * writes it into the line's slots. All of this is steered by a row of 35 options: a nonzero entry
 * n offers something, and Store mostly puts its value into slot n. Placement turns the row into
 * steps for stacking the controls. Check and Store take the same input, but Store does not call
 * Check, so the caller has to check first. Lengths come in as metres and are kept as whole
 * centimetres, rounded to 10 cm.
 */
#include "pricing/linear/CLinearCharacteristics.h"

#include "platform/core/FrameworkText.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/LinearRanges.h"
#include "pricing/linear/TapOffCaptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Step = CLinearPlaceStep;

// Builds the stacking order: captions get "- " as the first item of a row.
class CPlan {
public:
    // A heading fills a row of its own (mode 1), so the caption after it starts a new row and gets
    // the dash.
    void Heading(int id, int message)
    {
        m_steps.push_back({id, 1, message, Step::kColon | Step::kHeading});
        m_rowOpen = false;
    }
    void Caption(int id, int message, bool colon = false)
    {
        // Mode 2 leaves the row open for the next step. A caption that follows another on an open
        // row gets no dash.
        m_steps.push_back({id, 2, message, (m_rowOpen ? 0 : Step::kDash) | (colon ? Step::kColon : 0)});
        m_rowOpen = true;
    }
    void Control(int id, int offset = 0)
    {
        // For controls the third field is an offset; for captions and headings it is the message
        // id.
        m_steps.push_back({id, 2, offset, 0});
        m_rowOpen = true;
    }
    void Button(int id) { Control(id, 2); }
    void CheckBox(int id) { Control(id, 3); }
    void Close()
    {
        // Ends the row by changing the step added last from mode 2 to 1, so it has to be called
        // straight after the row's last item.
        if (!m_steps.empty())
            m_steps.back().mode = 1;
        m_rowOpen = false;
    }
    std::vector<Step> Take() { return std::move(m_steps); }

private:
    std::vector<Step> m_steps;
    bool m_rowOpen = false;
};

bool IsJt(int k) { return k == kRangeJTA || k == kRangeJTC; }

} // namespace

// An id missing from the list counts as unchecked, so a box that was not passed in is stored as 0;
// with duplicates the first one wins.
int CLinearCharacteristicsInput::Check(int id) const
{
    for (const auto& [control, state] : checks)
        if (control == id)
            return state ? 1 : 0;
    return 0;
}

const std::vector<int>& CLinearCharacteristics::Controls()
{
    // The numeric ids that Placement uses all stand in this list; keep the two in step.
    static const std::vector<int> ids = {
        1066, 1067, 1160, 1161, 1162, 1163, 1164, 1165, 1167, 1168, 1169, 1170, 1171, 1172, 1173, 1174, 1175,
        1176, 1177, 1178, 1179, 1180, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188, 1189, 1190, 1191, 1192,
        1193, 1194, 1195, 1196, 1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1207, 1208, 1209, 1210, 1211,
        1213, 1217, 1218, 1219, 1220, 1221, 1222, 1225, 1226, 1227, 1228, 1230, 1231, 1232, 1233, 1266, 1267};
    return ids;
}

CLinearLine& CLinearCharacteristics::Line() { return m_model.Line(m_model.m_nCurLine); }
const CLinearLine& CLinearCharacteristics::Line() const { return m_model.Line(m_model.m_nCurLine); }

// Returns a copy, so a caller may change entries without touching the model. The model's row must
// have at least 35 entries.
std::array<int, 35> CLinearCharacteristics::OptionRow()
{
    std::array<int, 35> q{};
    const int* row = m_model.GetOptionRow(1, 0);
    std::copy(row, row + 35, q.begin());
    return q;
}

bool CLinearCharacteristics::IsLightingVariant() const
{
    return Line().m_nFamily == 3 && Line().Slot(CLinearLine::kSlotLightingUnits) > 0;
}

// A slot holds its count in the low 10 bits: 0x1403 adds 3. Slots of 0 or less are passed over, as
// the mask would make 1023 out of -1. The lighting variant counts one less.
int CLinearCharacteristics::TapOffCount() const
{
    int count = 0;
    for (int s = CLinearLine::kSlotFirstTapOff; s < kLinearSlots; ++s) {
        const int v = Line().Slot(s);
        if (v > 0)
            count += v & 0x3FF;
    }
    return IsLightingVariant() ? count - 1 : count;
}

// The lighting variant is tested first and so overrides the heading of its range.
int CLinearCharacteristics::TapOffHeading() const
{
    if (IsLightingVariant())
        return 32268;
    const int k = Line().m_nRange;
    if (k == kRangeJBA || k == kRangeJBB)
        return 31131;
    return k == kRangeJDP ? 31050 : 31008;
}

// The order of the steps is the order on the page. A caption without Close leaves its row open,
// and the next caption carries on there. With option 0 set, for example, 1168 gets a dash and a
// colon, 1169, button 1225 and box 1162 follow on the same row, and Close ends it; 1170 then
// begins a new row with its own dash.
std::vector<CLinearPlaceStep> CLinearCharacteristics::Placement()
{
    const std::array<int, 35> q = OptionRow();
    const CLinearLine& line = Line();
    const int k = line.m_nRange;
    const bool jt = IsJt(k);
    auto on = [&q](int n) { return q[static_cast<std::size_t>(n)] != 0; };
    CPlan plan;
    // Upstream connection.
    if (on(0) || on(1) || on(2) || on(3) || (on(26) && jt))
        plan.Heading(1160, 31019);
    if (on(0) || on(1) || (on(26) && jt))
        plan.Caption(1168, 31020, on(0));
    if (on(0) && k != kRangeJHF) {
        plan.Caption(1169, 2704);
        plan.Button(1225);
        plan.CheckBox(1162);
        plan.Close();
    }
    const bool upstreamOptions = on(18) || on(19) || on(20);
    if (on(1)) {
        plan.Caption(1170, 31021);
        if (upstreamOptions)
            plan.Button(1161);
        plan.CheckBox(1171);
        plan.Close();
    }
    if (on(26) && jt) {
        plan.Caption(1226, 31022);
        if (upstreamOptions)
            plan.Button(1227);
        plan.CheckBox(1228);
        plan.Close();
    }
    if (on(2)) {
        const bool options = upstreamOptions || on(26);
        // The colon is there when a second caption follows on this row. With option 27, box 1209
        // ends the first row and 1207 starts another for box 1174; with option 25, 1207 shares the
        // row with box 1174.
        plan.Caption(1172, 31023, on(25) || on(27));
        if (on(25)) {
            plan.Caption(1207, 31120);
        } else if (on(27)) {
            plan.Caption(1208, 2705);
            plan.CheckBox(1209);
            plan.Close();
            plan.Caption(1207, 31028);
        }
        if (options)
            plan.Button(1173);
        plan.CheckBox(1174);
        plan.Close();
        // Options 25 and 1 share caption 1170 and box 1171; Store fills slots 25 and 1 from that
        // one box.
        if (on(25)) {
            plan.Caption(1170, 31121);
            if (options)
                plan.Button(1161);
            plan.CheckBox(1171);
            plan.Close();
        }
    }
    if (on(3)) {
        plan.Caption(1175, 31031, on(4));
        if (on(4))
            plan.Caption(1207, 31102);
        plan.CheckBox(1176);
        plan.Close();
    }
    if (on(4)) {
        plan.Caption(1208, 31103);
        plan.CheckBox(1209);
        plan.Close();
    }
    // Lengths and floors.
    if (on(5) || on(6) || on(7) || on(8) || on(9) || on(10))
        plan.Heading(1177, 31024);
    if (on(5)) {
        static constexpr std::array<int, 4> kTotal = {31025, 31032, 31042, 31042};
        // The clamp keeps the index inside the table: a family of 7 reads entry 3.
        plan.Caption(1178, kTotal[static_cast<std::size_t>(std::clamp(line.m_nFamily, 0, 3))]);
        if (on(13))
            plan.Button(1221);
        plan.Control(1163);
        plan.Control(1217);
        plan.Close();
    }
    if (on(6)) {
        const bool heightChoice = m_model.m_bJbaHeightChoice != 0;
        int message = 31041;
        if (k == kRangeJVA || k == kRangeJVC || k == kRangeJNA || k == kRangeJDP || (k == kRangeJBA && heightChoice))
            message = 31064;
        else if (k == kRangeJBX)
            message = 31135;
        plan.Caption(1179, message);
        // The low byte of option 24 offers the button, but JBB never gets it, and JBA only with
        // the height choice on and a rating of 25.
        bool button = (q[24] & 0xFF) != 0 && k != kRangeJBB;
        if (k == kRangeJBA && !(heightChoice && line.m_nRating == 25))
            button = false;
        if (button)
            plan.Button(1221);
        plan.Control(1180);
        plan.Control(1218);
        plan.Close();
    }
    // The high byte of option 24 offers the floor height when option 10 does not. Both use the
    // same controls, hence the exclusion; Store makes the same choice to pick the slot.
    if ((q[24] & 0xFF00) != 0 && !on(10)) {
        plan.Caption(1066, 31127);
        plan.Control(1187);
        plan.Control(1220);
        plan.Close();
    }
    // With 7 and 8 both set, 1210 continues this row and 1183 starts the next. With 8 alone, 1183
    // continues it.
    if (on(7) || on(8))
        plan.Caption(1181, 31026, on(8));
    if (on(7)) {
        if (on(8))
            plan.Caption(1210, 31029);
        plan.Control(1182);
        plan.Control(1164);
        plan.Close();
    }
    if (on(8)) {
        plan.Caption(1183, 31030);
        plan.Control(1184);
        plan.Control(1165);
        plan.Close();
    }
    if (on(9)) {
        plan.Caption(1185, 31033);
        plan.Control(1167);
        plan.Control(1219);
        plan.Close();
    }
    if (on(10)) {
        plan.Caption(1066, 31034);
        plan.Control(1187);
        plan.Control(1220);
        plan.Close();
    }
    // Option 28 is a set of bits: 1 offers box 1230, 2 offers box 1231, and 3 offers both.
    if (jt && (q[28] & 1)) {
        plan.Caption(1232, 30056);
        plan.CheckBox(1230);
        plan.Close();
    }
    if (jt && (q[28] & 2)) {
        plan.Caption(1233, 30057);
        plan.CheckBox(1231);
        plan.Close();
    }
    // IP54 length.
    if (on(14)) {
        const bool js = k == kRangeJSA || k == kRangeJSC;
        plan.Heading(1188, js && !m_model.m_bApod ? 32411 : 31014);
        plan.Caption(1067, 31043);
        plan.Control(1189);
        plan.Control(1222);
        plan.Close();
    }
    // Downstream connection.
    if (on(15) || on(16) || on(17))
        plan.Heading(1190, 31027);
    // With option 15 this row goes on to box 1193 and option 16 gets a row of its own; without it,
    // box 1195 stands on this row.
    if (on(15) || on(16))
        plan.Caption(1186, 31023, on(15));
    if (on(15)) {
        plan.Caption(1191, 2705);
        plan.CheckBox(1193);
        plan.Close();
    }
    if (on(16)) {
        if (on(15))
            plan.Caption(1194, 31028);
        if (on(21) || on(22) || on(23))
            plan.Button(1192);
        plan.CheckBox(1195);
        plan.Close();
    }
    if (on(17)) {
        plan.Caption(1196, 31031);
        plan.CheckBox(1197);
        plan.Close();
    }
    // Tap-off units.
    if (on(30) || on(31) || on(32) || on(33) || on(34))
        plan.Heading(IDC_HEADING_TAPOFFS, TapOffHeading());
    static constexpr std::array<int, 5> kGroupTexts = {1199, 1201, 1203, 1211, 1213};
    static constexpr std::array<int, 5> kGroupButtons = {1200, 1202, 1204, 1266, 1267};
    const bool lighting = IsLightingVariant();
    for (int g = 1; g <= 5; ++g) {
        // Groups 1 to 5 answer to options 30 to 34.
        if (!on(29 + g))
            continue;
        int item = 0;
        // In the lighting variant the first two groups take their captions from kind 12 instead of
        // the line's range.
        const int kind = lighting && g <= 2 ? 12 : k;
        const int caption = GetElementCaptionId(kind, g, item) & 0xFFFF;
        plan.Caption(kGroupTexts[static_cast<std::size_t>(g - 1)], caption);
        plan.Button(kGroupButtons[static_cast<std::size_t>(g - 1)]);
        plan.Close();
    }
    // JDP shows the floors controls here, under a heading of their own; Store copies their value
    // into slot 21.
    if (on(30) && k == kRangeJDP) {
        plan.Heading(1188, 31051);
        plan.Caption(1185, 31052);
        plan.Control(1167);
        plan.Control(1219);
        plan.Close();
    }
    return plan.Take();
}

// For JDP, h is a code for the height put into the text: 24 with a decimal comma gives 2,40, and
// an unknown code puts in nothing. Other ranges have fixed texts, and an unknown h gives no remark
// at all.
std::optional<std::wstring> CLinearCharacteristics::HeightRemark(int h, int range, wchar_t decimal)
{
    if (range == kRangeJDP) {
        static constexpr std::array<std::pair<int, const wchar_t*>, 6> kHeights = {
            {{12, L"1.20"}, {13, L"1.35"}, {15, L"1.50"}, {24, L"2.40"}, {27, L"2.70"}, {30, L"3"}}};
        std::wstring height;
        for (const auto& [value, text] : kHeights)
            if (value == h)
                height = SwapDecimal(text, decimal, false);
        std::wstring remark = AfxLoadString(32202);
        // A text without the placeholder is returned as it is.
        const std::size_t at = remark.find(L"%1");
        if (at != std::wstring::npos)
            remark.replace(at, 2, height);
        return remark;
    }
    switch (h) {
    case 5: return AfxLoadString(31112);
    case 10: return AfxLoadString(31111);
    case 15: return AfxLoadString(31126);
    case 30: return AfxLoadString(31134);
    default: return std::nullopt;
    }
}

std::wstring CLinearCharacteristics::WithRemark(const std::wstring& caption, const std::wstring& remark)
{
    // Cutting at the first bracket replaces an earlier remark instead of adding a second. Without
    // a bracket, find gives npos and substr keeps the whole caption.
    std::wstring text = caption.substr(0, caption.find(L'('));
    return text + L" (" + remark + L")";
}

// Puts the slots of a connection's options back to their start, the option less one: an option of
// 0 gives -1 and one of 1 gives 0. Group 0 is the upstream connection; any other group resets
// slots 21 to 23.
void CLinearCharacteristics::ResetConnectionSlots(int id, int group, bool checked)
{
    std::array<int, 35> q = OptionRow();
    auto& slots = Line().m_aSlots;
    const int k = Line().m_nRange;
    if (group == 0) {
        // Changes the local copy only, which makes slot 18 become -1 below.
        if (k == kRangeJHF && id == 1171)
            q[18] = 0;
        for (int s : {18, 19, 20})
            slots[static_cast<std::size_t>(s)] = q[static_cast<std::size_t>(s)] - 1;
        // In the JT ranges slot 26 holds the state of box 1228, so it is left alone and slot 4 is
        // set instead.
        if (!IsJt(k))
            slots[26] = q[26] - 1;
        else
            slots[4] = id == 1162 && checked ? 1 : -1;
        return;
    }
    for (int s : {21, 22, 23})
        slots[static_cast<std::size_t>(s)] = q[static_cast<std::size_t>(s)] - 1;
}

// Refuses a floor height outside 2 to 4 m, then an IP54 length greater than the sum of the offered
// lengths. With 12.5 m in total and 3 m without tap-offs the sum is 1550 cm: 15.5 m passes, 15.6 m
// is refused.
std::optional<CLinearCharacteristicsRefusal> CLinearCharacteristics::Check(const CLinearCharacteristicsInput& input,
                                                                            wchar_t decimal)
{
    const std::array<int, 35> q = OptionRow();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (q[10] != 0 && !(input.floorHeight >= 2.0f && input.floorHeight <= 4.0f))
        return CLinearCharacteristicsRefusal{31089, {}};
    if (q[14] == 0)
        return std::nullopt;
    long long t = 0;
    // RoundLength writes the rounded length back into its argument, so it gets a copy of the
    // constant input.
    float value = input.totalLength;
    if (q[5] != 0)
        t += RoundLength(value, decimal);
    value = input.lengthNoTap;
    if (q[6] != 0)
        t += RoundLength(value, decimal);
    // The product is rounded, not the single height: 2 floors of 2.75 m count as 550 cm, while
    // rounding first would make it 560.
    value = input.floorHeight * static_cast<float>(input.floors);
    if (q[9] != 0 && q[10] != 0)
        t += RoundLength(value, decimal);
    value = input.lengthIP54;
    const int ip54 = RoundLength(value, decimal);
    if (t >= ip54)
        return std::nullopt;
    // The refusal carries the greatest length allowed, without decimals for whole metres: 1550
    // gives 15.50 m, 1500 gives 15 m.
    wchar_t text[64];
    if (t % 100 == 0)
        std::swprintf(text, 64, L"%lld m", t / 100);
    else
        std::swprintf(text, 64, L"%lld%lc%02lld m", t / 100, static_cast<wint_t>(decimal), t % 100);
    return CLinearCharacteristicsRefusal{31107, std::wstring(L" ") + text};
}

// Slots of options that are not offered mostly keep their old value. Some slots are written more
// than once, and the last write counts, so the order of the steps matters.
void CLinearCharacteristics::Store(const CLinearCharacteristicsInput& input)
{
    const std::array<int, 35> q = OptionRow();
    auto& s = Line().m_aSlots;
    const bool jt = IsJt(Line().m_nRange);
    auto chk = [&input](int id) { return input.Check(id); };
    if (q[0]) {
        s[0] = chk(1162);
        // Slot 4 follows box 1162 only if it was set before, as ResetConnectionSlots can do for
        // the JT ranges; otherwise it becomes -1.
        s[4] = s[4] > 0 ? chk(1162) : -1;
    }
    if (q[1])
        s[1] = chk(1171);
    if (q[26] && jt)
        s[26] = chk(1228);
    if (q[27]) {
        s[27] = chk(1209);
        // Reads slot 0 after it was stored above; box 1209 decides slot 4 only when slot 0 is not
        // set.
        if (s[0] <= 0)
            s[4] = chk(1209);
    }
    if (q[2])
        s[2] = chk(1174);
    if (q[25])
        s[25] = chk(1171);
    if (q[3])
        s[3] = chk(1176);
    if (q[4])
        s[4] = chk(1209);
    float value = input.totalLength;
    // The separator matters only for a text, and none is asked for here.
    if (q[5])
        s[5] = RoundLength(value, L'.');
    value = input.lengthNoTap;
    if (q[6])
        s[6] = RoundLength(value, L'.');
    // Slots 11 and 12 come from the option row itself, not from the input.
    if (q[11])
        s[11] = q[11];
    if (q[12])
        s[12] = q[12];
    if (q[7])
        s[7] = input.rigidChanges;
    if (q[8])
        s[8] = input.flexibleChanges;
    if (q[9])
        s[9] = input.floors;
    value = input.floorHeight;
    const int floorHeight = RoundLength(value, L'.');
    if (q[10])
        s[10] = floorHeight;
    else if (q[24] & 0xFF00)
        s[24] = (s[24] & ~0xFF00) | (((floorHeight / 10) & 0xFF) << 8);
    value = input.lengthIP54;
    // Written even when not offered, so that no old IP54 length stays behind.
    s[14] = q[14] ? RoundLength(value, L'.') : 0;
    // Box 1230 goes into bits 0 to 9 and box 1231 into bits 10 to 19: both checked add up to 1 +
    // 1024.
    if (q[28] & 1)
        s[28] = (s[28] & ~0x3FF) | chk(1230);
    if (q[28] & 2)
        s[28] = (s[28] & ~(0x3FF << 10)) | (chk(1231) << 10);
    // Slot 25 takes box 1193 here, over what option 25 stored above.
    if (q[15])
        s[25] = s[15] = chk(1193);
    if (q[16])
        s[16] = chk(1195);
    if (q[17])
        s[17] = chk(1197);
    if (Line().m_nRange == kRangeJDP)
        s[21] = input.floors;
}

int CLinearCharacteristics::RoundLength(float& metres, wchar_t decimal, std::wstring* text)
{
    // Beyond any length the page accepts; keeps the centimetres in range.
    const double magnitude = std::min(std::fabs(static_cast<double>(metres)), 1.0e7);
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.1f", std::isnan(magnitude) ? 0.0 : magnitude);
    long long decimetres = 0;
    // Skipping all but the digits makes the result independent of the separator the C locale
    // prints.
    for (const char* p = digits; *p; ++p)
        if (*p >= '0' && *p <= '9')
            decimetres = decimetres * 10 + (*p - '0');
    const int cm = static_cast<int>(decimetres * 10);
    metres = static_cast<float>(cm) * 0.01f;
    if (text) {
        wchar_t buffer[64];
        if (cm % 100 == 0)
            std::swprintf(buffer, 64, L"%d", cm / 100);
        else
            std::swprintf(buffer, 64, L"%d%lc%02d", cm / 100, static_cast<wint_t>(decimal), cm % 100);
        *text = buffer;
    }
    return cm;
}

std::wstring CLinearCharacteristics::SwapDecimal(const std::wstring& text, wchar_t decimal, bool toDot)
{
    std::wstring out = text;
    if (decimal == L'.')
        return out;
    for (wchar_t& c : out) {
        if (toDot && c == decimal)
            c = L'.';
        else if (!toDot && c == L'.')
            c = decimal;
    }
    return out;
}
