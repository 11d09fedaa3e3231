/*
 * Moves the program's options between the application object, its stored settings and the pages of
 * a property sheet. ShowIn drives it: the pages are added, Fill loads them, the sheet runs, and
 * only IDOK leads to Store, which updates the running application and writes the settings. The
 * design flag decides whether the drawing pages take part, and it guards adding, filling and
 * storing alike. Zooms and moves are fractions in the application and whole percents on the page.
 */
#include "app/COptionPages.h"

#include "app/CQuillmarApp.h"
#include "services/TextUtilities.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CPropertySheet.h"

#include <algorithm>
#include <cmath>

namespace {

// The colour keys in the order they are written.
constexpr struct {
    // Used as the index into the colour array, so rows may be reordered without mixing up colours;
    // changing a key writes the colour under another name.
    CAppSettings::ElementColour colour;
    const wchar_t* key;
} kPageColourKeys[] = {
    {CAppSettings::Straight1, L"Straight1"},     {CAppSettings::Straight2, L"Straight2"},
    {CAppSettings::Straight3, L"Straight3"},     {CAppSettings::Straight4, L"Straight4"},
    {CAppSettings::Ending, L"Ending"},           {CAppSettings::Special, L"Special"},
    {CAppSettings::SystemJoint, L"SystemJoint"}, {CAppSettings::UserJoint, L"UserJoint"},
    {CAppSettings::PassThrough, L"PassThrough"}, {CAppSettings::UnKnown, L"UnKnown"},
    {CAppSettings::Tapoff, L"Tapoff"},           {CAppSettings::FireBarrier, L"FireBarrier"},
    {CAppSettings::Support, L"Support"},
};

// %f gives six decimals, so 20 percent is stored as 0.200000.
std::wstring FloatText(float value)
{
    return qlm::FormatText(L"%f", static_cast<double>(value));
}

} // namespace

// Design implies the design language page, so designLanguage matters only when design is false.
COptionPages::COptionPages(CQuillmarApp& app, bool design, bool designLanguage)
    : m_app(app), m_bDesign(design), m_bDesignLanguage(design || designLanguage)
{
}

// Fill has to come before DoModal, which shows the values it loads, and Store after it, when the
// pages hold the user's entries. Any result other than IDOK skips Store.
int COptionPages::ShowIn(CPropertySheet& sheet)
{
    AddPages(sheet);
    Fill();
    const int result = sheet.DoModal();
    if (result == IDOK)
        Store();
    return result;
}

void COptionPages::AddPages(CPropertySheet& sheet)
{
    sheet.AddPage(&m_pageLangue);
    sheet.AddPage(&m_pageUser);
    if (m_bDesign) {
        sheet.AddPage(&m_pageColors);
        sheet.AddPage(&m_pageRegl);
        sheet.AddPage(&m_pageDesign);
        sheet.AddPage(&m_pageEtiq);
    }
    if (m_bDesignLanguage)
        sheet.AddPage(&m_pageDesignLang);
    sheet.AddPage(&m_pageCat);
    sheet.AddPage(&m_pageDir);
}

int COptionPages::ToPercent(double fraction, int defaultPercent)
{
    // A NaN has no int value to be cast to, so it takes the default, as the infinities do.
    if (!std::isfinite(fraction))
        return defaultPercent;
    const double percent = std::clamp(fraction * 100.0 + 0.5, 0.0, 1000.0);
    return static_cast<int>(percent);
}

// The inverse of ToPercent for 0 to 1000: 90 gives about 0.9, which rounds back to 90.
float COptionPages::ToFraction(int percent)
{
    return static_cast<float>(percent) * 0.01f;
}

void COptionPages::Fill()
{
    // Read from the settings and not from the running program, so a language chosen earlier in
    // this session, which waits for the next start, is the one looked up.
    m_pageLangue.m_strCurrentLanguage = m_app.GetSetting(L"Language", L"ID", L"033");
    m_pageLangue.m_nLanguage = m_pageLangue.FindLanguage(m_pageLangue.m_strCurrentLanguage);
    m_pageUser.m_strName = m_app.m_strUserName;
    m_pageUser.m_strDept = m_app.GetSetting(L"User", L"Dept", L"");
    m_pageUser.m_strPhone = m_app.GetSetting(L"User", L"Phone", L"");
    m_pageUser.m_strFax = m_app.GetSetting(L"User", L"Fax", L"");
    m_pageUser.m_strEmail = m_app.GetSetting(L"User", L"Email", L"");
    const int choice = CPageDesignLang::ChoiceOf(m_app.GetSetting(L"Database", L"LANG_DESIGN", L"1"));
    // A negative choice leaves the page with the value it already had.
    if (choice >= 0)
        m_pageDesignLang.m_nDesignLang = choice;
    m_pageDesignLang.m_bPackaging = m_app.m_bPackaging;
    m_pageDir.m_strProjects = m_app.m_strMyDocuments;
    if (m_bDesign)
        FillDesign();
}

void COptionPages::FillDesign()
{
    CPageRegl& regl = m_pageRegl;
    regl.m_nMoveDown = ToPercent(m_app.m_fMove[CAppSettings::MoveDown], 20);
    regl.m_nMoveRight = ToPercent(m_app.m_fMove[CAppSettings::MoveRight], 20);
    regl.m_nMoveLeft = ToPercent(m_app.m_fMove[CAppSettings::MoveLeft], 20);
    regl.m_nMoveUp = ToPercent(m_app.m_fMove[CAppSettings::MoveUp], 20);
    regl.m_nZoomOut = ToPercent(m_app.m_fZoom[CAppSettings::ZoomOut], 10);
    regl.m_nZoomIn = ToPercent(m_app.m_fZoom[CAppSettings::ZoomIn], 10);
    regl.m_nZoomAll = ToPercent(m_app.m_fZoom[CAppSettings::ZoomAll], 90);

    CPageDesign& design = m_pageDesign;
    design.m_nJointDebord = m_app.m_nJointDebord;
    design.m_bRealJoint = m_app.m_nRealJoint;
    design.m_nBoxDebord = m_app.m_nBoxDebord;
    design.m_bImpFrm = m_app.m_bImpFrm;
    design.m_bImpBW = m_app.m_bImpBW;
    design.m_bAffBW = m_app.m_bAffBW;
    design.m_bBackBuffer = m_app.m_bBackBuffer;

    CPageEtiq& labels = m_pageEtiq;
    for (int k = 0; k < CPageEtiq::kKindCount; ++k) {
        // page follows the order of the label page and kind that of the application's arrays;
        // AppKind links them, and StoreLabels uses the same mapping on the way back.
        const auto page = static_cast<std::size_t>(k);
        const auto kind = static_cast<std::size_t>(CPageEtiq::AppKind(k));
        labels.m_abVisible[page] = m_app.m_bLabelVisible[kind];
        labels.m_abOpaque[page] = m_app.m_bLabelOpaque[kind];
        labels.m_alf[page] = m_app.m_lfLabelFont[kind];
        labels.m_aclrFont[page] = m_app.m_clrLabelFont[kind];
        labels.m_aclrBack[page] = m_app.m_clrLabelBkGrd[kind];
        labels.m_anFlags[page] = m_app.m_nLabelFlags[kind];
    }
    // The page's single-kind fields have to match the kind marked as shown, so they start as
    // copies of entry 0.
    labels.m_nKind = 0;
    labels.m_nShownKind = 0;
    labels.m_bVisible = labels.m_abVisible[0];
    labels.m_bOpaque = labels.m_abOpaque[0];
    labels.m_lf = labels.m_alf[0];
    labels.m_clrFont = labels.m_aclrFont[0];
    labels.m_clrBack = labels.m_aclrBack[0];

    m_pageColors.m_clrColors = m_app.m_clrElement;
}

void COptionPages::Store()
{
    StoreLanguage();
    StoreUser();
    m_app.WriteSetting(L"Database", L"LANG_DESIGN", CPageDesignLang::TextOf(m_pageDesignLang.m_nDesignLang));
    m_app.m_bPackaging = m_pageDesignLang.m_bPackaging;
    m_app.WriteSettingInt(L"Database", L"Packaging", m_app.m_bPackaging);
    if (CatalogueNamesChanged())
        StoreCatalogues();
    // Two members of the application take the one folder held by the page.
    m_app.m_strMyDocuments = m_pageDir.m_strProjects;
    m_app.m_strProjectsDir = m_pageDir.m_strProjects;
    m_app.WriteSetting(L"Database", L"Projects", m_pageDir.m_strProjects);
    // Without design, Fill left these pages unloaded; storing them would replace the user's
    // settings with the pages' initial values.
    if (m_bDesign) {
        StoreDesign();
        StoreLabels();
        StoreColours();
    }
}

void COptionPages::StoreLanguage()
{
    // The running program keeps its language: the new one applies at the
    // next start.
    const int index = m_pageLangue.m_nLanguage;
    // An index outside the list, such as -1, writes nothing and the stored language stays.
    if (index >= 0 && index < static_cast<int>(m_app.m_arrLanguages.size()))
        m_app.WriteSetting(L"Language", L"ID",
                           CPageLangue::LanguageNumberText(m_app.m_arrLanguages[static_cast<std::size_t>(index)].m_strKey));
}

void COptionPages::StoreUser()
{
    m_app.m_strUserName = m_pageUser.m_strName;
    m_app.WriteSetting(L"User", L"Name", m_pageUser.m_strName);
    m_app.WriteSetting(L"User", L"Dept", m_pageUser.m_strDept);
    m_app.WriteSetting(L"User", L"Phone", m_pageUser.m_strPhone);
    m_app.WriteSetting(L"User", L"Fax", m_pageUser.m_strFax);
    m_app.WriteSetting(L"User", L"Email", m_pageUser.m_strEmail);
}

void COptionPages::StoreCatalogues()
{
    // One array carries both sets: 0 to 14 are the names and 15 to 29 the alternative names, so
    // slot 3 has its pair at 3 and 18.
    std::array<std::wstring, 30> names;
    std::array<int, 15> numbers{};
    for (std::size_t i = 0; i < 15; ++i) {
        names[i] = m_pageCat.m_astrName[i];
        names[15 + i] = m_pageCat.m_astrAltName[i];
        numbers[i] = m_pageCat.m_anCatalogue[i];
    }
    m_app.SetCatalogueNames(names, numbers, true);
    // The rebuild follows SetCatalogueNames so that the menu is made after the new names are
    // handed over.
    if (m_bDesign)
        m_app.RebuildCatalogueMenu();
}

void COptionPages::StoreDesign()
{
    const CPageRegl& regl = m_pageRegl;
    // The application and the settings both get the fraction of the page's whole percent, so finer
    // values are lost on OK: 0.125, shown as 13, comes back as 0.13.
    m_app.m_fZoom[CAppSettings::ZoomAll] = ToFraction(regl.m_nZoomAll);
    m_app.m_fZoom[CAppSettings::ZoomIn] = ToFraction(regl.m_nZoomIn);
    m_app.m_fZoom[CAppSettings::ZoomOut] = ToFraction(regl.m_nZoomOut);
    m_app.m_fMove[CAppSettings::MoveLeft] = ToFraction(regl.m_nMoveLeft);
    m_app.m_fMove[CAppSettings::MoveRight] = ToFraction(regl.m_nMoveRight);
    m_app.m_fMove[CAppSettings::MoveDown] = ToFraction(regl.m_nMoveDown);
    m_app.m_fMove[CAppSettings::MoveUp] = ToFraction(regl.m_nMoveUp);
    m_app.WriteSetting(L"Zooms", L"All", FloatText(ToFraction(regl.m_nZoomAll)));
    m_app.WriteSetting(L"Zooms", L"In", FloatText(ToFraction(regl.m_nZoomIn)));
    m_app.WriteSetting(L"Zooms", L"Out", FloatText(ToFraction(regl.m_nZoomOut)));
    m_app.WriteSetting(L"Moves", L"Left", FloatText(ToFraction(regl.m_nMoveLeft)));
    m_app.WriteSetting(L"Moves", L"Right", FloatText(ToFraction(regl.m_nMoveRight)));
    m_app.WriteSetting(L"Moves", L"Down", FloatText(ToFraction(regl.m_nMoveDown)));
    m_app.WriteSetting(L"Moves", L"Up", FloatText(ToFraction(regl.m_nMoveUp)));

    const CPageDesign& design = m_pageDesign;
    m_app.m_nJointDebord = design.m_nJointDebord;
    m_app.m_nRealJoint = design.m_bRealJoint;
    m_app.m_nBoxDebord = design.m_nBoxDebord;
    m_app.WriteSettingInt(L"Design", L"JointDebord", design.m_nJointDebord);
    m_app.WriteSettingInt(L"Design", L"RealJoint", design.m_bRealJoint);
    m_app.WriteSettingInt(L"Design", L"BoxDebord", design.m_nBoxDebord);
    m_app.m_bImpFrm = design.m_bImpFrm;
    m_app.m_bImpBW = design.m_bImpBW;
    m_app.m_bAffBW = design.m_bAffBW;
    m_app.m_bBackBuffer = design.m_bBackBuffer;
    m_app.WriteSettingInt(L"Design", L"ImpFrm", design.m_bImpFrm);
    m_app.WriteSettingInt(L"Design", L"ImpBW", design.m_bImpBW);
    m_app.WriteSettingInt(L"Design", L"AffBW", design.m_bAffBW);
    m_app.WriteSettingInt(L"Design", L"BackBuffer", design.m_bBackBuffer);
}

void COptionPages::StoreLabels()
{
    const CPageEtiq& labels = m_pageEtiq;
    for (int k = 0; k < CPageEtiq::kKindCount; ++k) {
        const auto page = static_cast<std::size_t>(k);
        const int kind = CPageEtiq::AppKind(k);
        const auto at = static_cast<std::size_t>(kind);
        m_app.m_bLabelVisible[at] = labels.m_abVisible[page];
        m_app.m_bLabelOpaque[at] = labels.m_abOpaque[page];
        m_app.m_lfLabelFont[at] = labels.m_alf[page];
        m_app.m_clrLabelFont[at] = labels.m_aclrFont[page];
        m_app.m_clrLabelBkGrd[at] = labels.m_aclrBack[page];
        m_app.m_nLabelFlags[at] = labels.m_anFlags[page];
        // The prefix begins the keys of this kind in the shared Label section; the font's key
        // comes from LabelFontKey instead.
        const std::wstring prefix = CAppSettings::LabelPrefix(kind);
        m_app.WriteSetting(L"Label", prefix + L"Visible", BoolToText(labels.m_abVisible[page] != 0));
        m_app.WriteSetting(L"Label", prefix + L"Opaque", BoolToText(labels.m_abOpaque[page] != 0));
        m_app.WriteSetting(L"Label", CAppSettings::LabelFontKey(kind), LogFontToText(labels.m_alf[page]));
        m_app.WriteSetting(L"Label", prefix + L"FontColor", ColorToText(labels.m_aclrFont[page]));
        m_app.WriteSetting(L"Label", prefix + L"BkGrd", ColorToText(labels.m_aclrBack[page]));
        m_app.WriteSettingInt(L"Label", prefix + L"Flags", labels.m_anFlags[page]);
    }
}

void COptionPages::StoreColours()
{
    // The whole array is taken over at once, then written row by row; a colour without a row in
    // kPageColourKeys would change in memory but not be stored.
    m_app.m_clrElement = m_pageColors.m_clrColors;
    for (const auto& entry : kPageColourKeys)
        m_app.WriteSetting(L"Colors", entry.key,
                           ColorToText(m_pageColors.m_clrColors[static_cast<std::size_t>(entry.colour)]));
}
