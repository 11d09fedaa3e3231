/*
 * Loads the user's settings into members and converts them from text on the way. Read runs the
 * group readers one after another; they ask the CSettingsFile base for a key, pass the default
 * along and convert the answer. Two constant tables drive the colours and labels, so a new one
 * needs a table row as well as an enum value. ReadLanguageId stands apart from Read: it needs the
 * catalogue folder, and it can write to the settings.
 */
#include "services/CAppSettings.h"

#include "services/CLanguageMapping.h"
#include "services/TextUtilities.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/profile/CProfileFile.h"

namespace {

// Ties a colour slot to its key in [Colors] and to its default. Each row names its slot, so the
// row order need not follow the enum.
struct ColourKey {
    CAppSettings::ElementColour colour;
    const wchar_t* key;
    const wchar_t* defaultText;
};

// In the order the start-up reads them.
constexpr ColourKey kColourKeys[] = {
    {CAppSettings::Straight1, L"Straight1", L"0,255,0"},
    {CAppSettings::Straight2, L"Straight2", L"0,255,255"},
    {CAppSettings::Straight3, L"Straight3", L"255,255,0"},
    {CAppSettings::Straight4, L"Straight4", L"255,128,0"},
    {CAppSettings::Ending, L"Ending", L"64,128,128"},
    {CAppSettings::Special, L"Special", L"192,192,192"},
    {CAppSettings::SystemJoint, L"SystemJoint", L"0,178,0"},
    {CAppSettings::UserJoint, L"UserJoint", L"0,0,255"},
    {CAppSettings::PassThrough, L"PassThrough", L"0,0,0"},
    {CAppSettings::UnKnown, L"UnKnown", L"255,0,0"},
    {CAppSettings::Tapoff, L"Tapoff", L"200,200,200"},
    {CAppSettings::FireBarrier, L"FireBarrier", L"64,64,64"},
    {CAppSettings::Support, L"Support", L"255,64,64"},
};

// The texts take the form of stored values, so a default passes through the same conversion as a
// setting.
struct LabelDefaults {
    const wchar_t* prefix;
    const wchar_t* visible;
    const wchar_t* opaque;
    const wchar_t* font;
    const wchar_t* fontColour;
    int flags;
};

// Indexed by LabelKind, so the rows must keep the enum's order. The null texts of Image are not
// used, since ReadLabels leaves that kind after its Visible key.
constexpr LabelDefaults kLabelDefaults[CAppSettings::kLabelKindCount] = {
    {L"Branch", L"True", L"False", L"Arial,9,0", L"0,0,0", 0},
    {L"Dim", L"True", L"False", L"Arial,7,0", L"0,0,255", 0},
    {L"Pos", L"True", L"True", L"Arial,8,0", L"0,0,0", 0},
    {L"Bom", L"False", L"False", L"Arial,9,0", L"0,0,0", 0},
    {L"Run", L"True", L"False", L"Arial,9,0", L"0,0,0", 0},
    {L"Busbar", L"False", L"False", L"Arial,9,0", L"0,0,0", 0},
    {L"Text", L"True", L"False", L"Arial,10,0", L"0,0,0", 16},
    {L"Image", L"True", nullptr, nullptr, nullptr, 0},
    {L"Cart", L"False", L"True", L"Arial,9,0", L"0,0,0", 0},
    {L"Dist", L"True", L"False", L"Arial,9,0", L"128,0,0", 0},
};
constexpr const wchar_t* kLabelBackground = L"255,255,255";

COLORREF Darkened(COLORREF colour)
{
    // The cast drops the fraction: 255 becomes 204, and 128 becomes 102 (from 102.4).
    auto channel = [](int value) { return static_cast<int>(value * 0.8); };
    return RGB(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}

} // namespace

// Colours and steps hold their defaults even before Read; the other values stay zero or empty
// until then.
CAppSettings::CAppSettings()
{
    for (const ColourKey& entry : kColourKeys)
        m_clrElement[entry.colour] = ColorFromText(entry.defaultText);
    m_fZoom = {0.1, 0.1, 0.9};
    m_fMove = {0.2, 0.2, 0.2, 0.2};
}

COLORREF CAppSettings::DefaultElementColor(int colour)
{
    for (const ColourKey& entry : kColourKeys) {
        if (entry.colour == colour)
            return ColorFromText(entry.defaultText);
    }
    // A slot without a table row gives black.
    return 0;
}

const wchar_t* CAppSettings::LabelPrefix(int kind)
{
    // A kind outside the table gets an empty prefix, so LabelFontKey then returns just "Font".
    return kind >= 0 && kind < kLabelKindCount ? kLabelDefaults[kind].prefix : L"";
}

std::wstring CAppSettings::LabelFontKey(int kind)
{
    if (kind == Dim)
        return L"DimensionFont";
    if (kind == Pos)
        return L"PositionFont";
    return std::wstring(LabelPrefix(kind)) + L"Font";
}

void CAppSettings::Read()
{
    m_strUserName = GetSetting(L"User", L"Name", L"UnKnown");
    ReadColours();
    ReadSteps();
    ReadDesign();
    m_bPackaging = ReadDecimal(L"Database", L"Packaging", L"0");
    ReadLabels();
}

void CAppSettings::ReadColours()
{
    for (const ColourKey& entry : kColourKeys)
        m_clrElement[entry.colour] = ColorFromText(GetSetting(L"Colors", entry.key, entry.defaultText));
}

void CAppSettings::ReadSteps()
{
    // Values are stored by enum name, so the order of reading does not matter, though it differs
    // from the enum order.
    m_fZoom[ZoomAll] = StrToDouble(GetSetting(L"Zooms", L"All", L"0.9"));
    m_fZoom[ZoomIn] = StrToDouble(GetSetting(L"Zooms", L"In", L"0.1"));
    m_fZoom[ZoomOut] = StrToDouble(GetSetting(L"Zooms", L"Out", L"0.1"));
    m_fMove[MoveLeft] = StrToDouble(GetSetting(L"Moves", L"Left", L"0.2"));
    m_fMove[MoveRight] = StrToDouble(GetSetting(L"Moves", L"Right", L"0.2"));
    m_fMove[MoveDown] = StrToDouble(GetSetting(L"Moves", L"Down", L"0.2"));
    m_fMove[MoveUp] = StrToDouble(GetSetting(L"Moves", L"Up", L"0.2"));
}

void CAppSettings::ReadDesign()
{
    m_nJointDebord = ReadDecimal(L"Design", L"JointDebord", L"10");
    m_nRealJoint = ReadDecimal(L"Design", L"RealJoint", L"1");
    m_nBoxDebord = ReadDecimal(L"Design", L"BoxDebord", L"50");
    m_bImpFrm = ReadDecimal(L"Design", L"ImpFrm", L"1");
    m_bImpBW = ReadDecimal(L"Design", L"ImpBW", L"0");
    m_bAffBW = ReadDecimal(L"Design", L"AffBW", L"0");
    m_bBackBuffer = ReadDecimal(L"Design", L"BackBuffer", L"1");
    m_nSupport = ReadDecimal(L"Design", L"Support", L"2");
}

void CAppSettings::ReadLabels()
{
    for (int kind = 0; kind < kLabelKindCount; ++kind) {
        const LabelDefaults& defaults = kLabelDefaults[kind];
        const std::wstring prefix = defaults.prefix;
        m_bLabelVisible[kind] = TextToBool(GetSetting(L"Label", prefix + L"Visible", defaults.visible));
        // Image has no further defaults; going on would pass null pointers as default texts.
        if (kind == Image)
            continue;
        m_bLabelOpaque[kind] = TextToBool(GetSetting(L"Label", prefix + L"Opaque", defaults.opaque));
        m_lfLabelFont[kind] = TextToLogFont(GetSetting(L"Label", LabelFontKey(kind), defaults.font));
        m_clrLabelFont[kind] = ColorFromText(GetSetting(L"Label", prefix + L"FontColor", defaults.fontColour));
        m_clrLabelBkGrd[kind] = ColorFromText(GetSetting(L"Label", prefix + L"BkGrd", kLabelBackground));
        m_nLabelFlags[kind] = GetSettingInt(L"Label", prefix + L"Flags", defaults.flags);
    }
}

int CAppSettings::ReadDecimal(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) const
{
    return qlm::ParseIntOrZero(GetSetting(section, key, defaultValue));
}

void CAppSettings::ReadLanguageId(const std::wstring& dbfDir)
{
    m_strLanguageId = GetSetting(L"Language", L"ID", L"033");
    const std::wstring path = qlm::ResolvePathNoCase(qlm::JoinPath(dbfDir, CLanguageMapping::FileName(m_strLanguageId)));
    // The empty default makes a missing text look the same as an empty one; both lead to the
    // fallback language.
    const std::wstring text18 =
        qlm::CProfileFile(path).GetString(L"MSG", L"00018", L"", CLanguageMapping::kMaxTextLength + 1);
    if (text18.empty()) {
        // Writing the fallback back means the next start asks for it directly. Its own file is not
        // checked here.
        m_strLanguageId = L"044";
        WriteSetting(L"Language", L"ID", m_strLanguageId);
    }
}

// The kind is a separate numbering from ElementColour: kind 1 gives Straight2, while value 1 of
// the enum is UserJoint. Passing an enum value here would pick the wrong colour.
COLORREF CAppSettings::GetElementColor(int kind) const
{
    switch (kind) {
    case 1: return m_clrElement[Straight2];
    case 2: return m_clrElement[Straight3];
    case 3: return m_clrElement[Straight4];
    // Derived from the current colour, so it follows a changed setting: the default 0,255,255
    // gives 0,204,204.
    case 4: return Darkened(m_clrElement[Straight2]);
    case 5: return m_clrElement[Ending];
    case 6: return m_clrElement[Special];
    case 7: return m_clrElement[PassThrough];
    case 8: return 0;
    case 9: return m_clrElement[UserJoint];
    case 10: return m_clrElement[UnKnown];
    case 11: return m_clrElement[Tapoff];
    case 12: return m_clrElement[SystemJoint];
    case 13: return m_clrElement[FireBarrier];
    case 14: return m_clrElement[Support];
    default: return m_clrElement[Straight1];
    }
}
