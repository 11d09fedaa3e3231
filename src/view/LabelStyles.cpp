/*
 * Converts label styles between the text settings and CLabelStyle, one label kind at a time. Read
 * starts from the kind's defaults and replaces them field by field from the settings, with fonts
 * passing through FontFromText and UsableFont. Write stores a style in the settings and also in
 * the application's arrays, so both hold the same values.
 */
#include "view/LabelStyles.h"

#include "services/CAppSettings.h"
#include "app/CQuillmarApp.h"
#include "services/TextUtilities.h"
#include "document/CDesignApp.h"
#include "platform/base/NumberText.h"

namespace label_styles {
namespace {

constexpr int kMaxPoints = 1000;

std::wstring Key(int kind, const wchar_t* suffix) { return std::wstring(CAppSettings::LabelPrefix(kind)) + suffix; }

bool ValidKind(int kind) { return kind >= 0 && kind < CLabel::kKindCount; }

} // namespace

LOGFONT UsableFont(int kind, const LOGFONT& font)
{
    // A font that fails any test is replaced as a whole, so a valid face with a size of 0 is lost
    // too.
    if (font.FaceName().empty() || font.lfHeight <= 0 || font.lfHeight > kMaxPoints)
        return CLabelStyle::Default(kind).m_lfFont;
    return font;
}

LOGFONT FontFromText(int kind, const std::wstring& text) { return UsableFont(kind, TextToLogFont(text)); }

CLabelStyle Read(int kind)
{
    // An unknown kind is read as the text kind, whereas Write ignores it.
    if (!ValidKind(kind))
        kind = CLabel::kindText;
    CLabelStyle style = CLabelStyle::Default(kind);
    const CDesignApp* app = CDesignApp::Get();
    if (!app)
        return style;
    // The default is handed over in its text form, so stored values and defaults go through the
    // same parsing.
    const auto text = [&](const std::wstring& key, const std::wstring& fallback) {
        return app->GetSetting(L"Label", key, fallback);
    };
    style.m_bVisible = TextToBool(text(Key(kind, L"Visible"), BoolToText(style.m_bVisible != 0))) ? 1 : 0;
    // Image labels take only their visibility from the settings; their other fields stay at the
    // defaults.
    if (kind == CLabel::kindImage)
        return style;
    style.m_bOpaque = TextToBool(text(Key(kind, L"Opaque"), BoolToText(style.m_bOpaque != 0))) ? 1 : 0;
    style.m_lfFont = FontFromText(kind, text(CAppSettings::LabelFontKey(kind), LogFontToText(style.m_lfFont)));
    style.m_clrFont = ColorFromText(text(Key(kind, L"FontColor"), ColorToText(style.m_clrFont)));
    style.m_clrBack = ColorFromText(text(Key(kind, L"BkGrd"), ColorToText(style.m_clrBack)));
    style.m_nFlags = static_cast<std::uint32_t>(
        qlm::ParseIntOrZero(text(Key(kind, L"Flags"), std::to_wstring(style.m_nFlags))));
    return style;
}

std::uint32_t Flags(int kind) { return Read(kind).m_nFlags; }

void Write(int kind, const CLabelStyle& style)
{
    // Besides refusing unknown kinds, this keeps the array index below in range. The visible flag
    // is not among the values written.
    if (!ValidKind(kind))
        return;
    if (CDesignApp* app = CDesignApp::Get()) {
        app->WriteSetting(L"Label", Key(kind, L"Opaque"), BoolToText(style.m_bOpaque != 0));
        app->WriteSetting(L"Label", CAppSettings::LabelFontKey(kind), LogFontToText(style.m_lfFont));
        app->WriteSetting(L"Label", Key(kind, L"FontColor"), ColorToText(style.m_clrFont));
        app->WriteSetting(L"Label", Key(kind, L"BkGrd"), ColorToText(style.m_clrBack));
        app->WriteSetting(L"Label", Key(kind, L"Flags"), std::to_wstring(style.m_nFlags));
    }
    // The two application objects are tested separately, so either store is updated even when the
    // other is absent.
    if (CQuillmarApp* app = CQuillmarApp::Get()) {
        const auto k = static_cast<std::size_t>(kind);
        app->m_bLabelOpaque[k] = style.m_bOpaque;
        app->m_lfLabelFont[k] = style.m_lfFont;
        app->m_clrLabelFont[k] = style.m_clrFont;
        app->m_clrLabelBkGrd[k] = style.m_clrBack;
        app->m_nLabelFlags[k] = static_cast<int>(style.m_nFlags);
    }
}

} // namespace label_styles
