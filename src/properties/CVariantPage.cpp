/*
 * Lets the user pick a variant by picture and a centre distance, and stores both in the element:
 * the variant in its code bits, the distance in "ENTRAX". DoDataExchange is the hub: on load it
 * shows the stored state, on save it writes a changed variant first and then the distance.
 * ShowVariant sets the limits that SaveCentre checks, so it has to run before it. A click on a
 * picture saves at once; the two radio handlers only prepare the edit field, whose value is stored
 * by the next save.
 */
#include "properties/CVariantPage.h"

#include "app/LanguageWindows.h"
#include "platform/base/TextFormat.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "properties/CPropDialog.h"
#include "properties/CVariantRules.h"
#include "properties/PageTexts.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <cmath>

namespace {

constexpr UINT kReducedStandard = 30034;
constexpr std::uint32_t kVariantShift = 20;
constexpr std::uint32_t kVariantBits = 0x00F00000u;

// Code bits 0x00400000 give variant 4; 0 means that none is stored.
int StoredVariant(const CDev& element) { return static_cast<int>((element.m_nCode & kVariantBits) >> kVariantShift); }

} // namespace

CVariantPage::CVariantPage(CRun* run) : CElementPage(L"CVariantPage", kTemplate, run)
{
    MapControl(LBN_SELCHANGE, kPictures, [this] { OnSelChangePicture(); });
    MapControl(BN_CLICKED, kStandard, [this] { OnStandardCentre(); });
    MapControl(BN_CLICKED, kCustom, [this] { OnCustomCentre(); });
}

bool CVariantPage::OnInitDialog()
{
    const CDev* element = Element();
    m_bReduced = element && element->GetSubtype() == 5;
    const CWinApp* app = AfxGetApp();
    const std::wstring names = app ? app->LoadResourceString(kPictureNames) : std::wstring();
    // The names must be filtered with the same reduced flag as IndexOf and VariantAt use, or list
    // positions and variants drift apart.
    m_pictures.Load(CVariantRules::PictureNames(names, m_bReduced));
    if (SubclassDlgItem(kPictures, &m_lbPictures)) {
        m_lbPictures.m_ppBitmaps = m_pictures.Table();
        m_lbPictures.ResetContent();
        for (int i = 0; i < m_pictures.Count(); ++i)
            m_lbPictures.AddString(qlm::FormatText(L"Image #%d", i));
    }
    m_nPicture = element ? CVariantRules::IndexOf(StoredVariant(*element), m_bReduced) : -1;
    // A stored variant without a loaded picture selects nothing, and VariantAt then yields 0,
    // which keeps a save from writing.
    if (m_nPicture >= m_pictures.Count())
        m_nPicture = -1;
    // The list and m_nPicture are ready before this call, so a load exchange started from it finds
    // them.
    CPropPage::OnInitDialog();
    if (m_nPicture >= 0)
        m_lbPictures.SetTopIndex(m_nPicture);
    ApplyLanguageFont(this);
    return true;
}

void CVariantPage::ShowVariant(int variant)
{
    // The rating matters here because the standard distance of AC and AK depends on it.
    const CVariantRules::Variant v =
        CVariantRules::Get(variant, qlm::TextToInt(RunProp(L"Calibre")), m_bReduced);
    m_nStdCentre = v.standard;
    m_nMinCentre = v.minimum;
    m_nMaxCentre = v.maximum;
    SetDlgItemText(kName, v.name);
    SetDlgItemText(kStandardValue,
                   m_bReduced ? qlm::props::PageText(kReducedStandard) : FormatMain(m_nStdCentre));
    // Zero means "not offered": without a standard value or a range the matching controls are
    // hidden.
    ShowItem(kStandard, m_nStdCentre != 0);
    ShowItem(kStandardValue, m_nStdCentre != 0);
    for (int id : {kCustom, kCustomValue, kRange})
        ShowItem(id, m_nMinCentre != 0);
    SetDlgItemText(kRange, L"(" + FormatMain(m_nMinCentre) + L"..." + FormatMain(m_nMaxCentre) + L")");
}

void CVariantPage::DoDataExchange(CDataExchange* pDX)
{
    CDev* element = Element();
    if (!element || !m_lbPictures.HasWindow()) {
        m_bReady = 1;
        return;
    }
    m_bReady = 0;
    DDX_LBIndex(pDX, kPictures, m_nPicture);
    const bool save = pDX->m_bSaveAndValidate;
    const int variant = CVariantRules::VariantAt(m_nPicture, m_bReduced);
    const bool changed = StoredVariant(*element) != variant;
    // A load always refreshes the texts and limits; a save does so only for a newly picked
    // variant.
    if (variant != 0 && (changed || !save)) {
        ShowVariant(variant);
        if (save) {
            // A new variant drops the distance typed for the old one and starts from its standard
            // value, so SaveCentre below clears "ENTRAX" instead of testing an old number against
            // new limits.
            CheckCentre(m_nStdCentre != 0);
            if (m_nStdCentre != 0)
                OnStandardCentre();
            else
                OnCustomCentre();
        }
    }
    if (save && variant != 0) {
        if (changed) {
            // The undo step has to precede the change of the code bits to hold the old variant.
            TakeUndoStep(kUndoElement);
            const std::uint32_t bits = static_cast<std::uint32_t>(variant) << kVariantShift;
            element->SetCodeBits(kVariantBits, bits);
            element->RealignSubtree();
            RefreshViews();
        }
        if (!SaveCentre()) {
            m_bReady = 1;
            return;
        }
    } else if (!save) {
        ShowCentre();
    }
    m_bReady = 1;
}

bool CVariantPage::SaveCentre()
{
    CDev* element = Element();
    // The button may still be checked while hidden, on a variant without a range; the standard
    // value then applies.
    if (IsDlgButtonChecked(kCustom) && IsItemVisible(kCustom)) {
        double typed = 0;
        const bool parsed = ParseLength(GetDlgItemText(kCustomValue), typed);
        // Truncated before the range test: with a range of 160 to 200, 200.9 is accepted as 200
        // and 159.9 is refused as 159.
        const int value = parsed ? static_cast<int>(std::trunc(typed)) : 0;
        if (!parsed || value < m_nMinCentre || value > m_nMaxCentre) {
            // No message while the page is being deactivated, but the value is refused all the
            // same.
            if (!Deactivating()) {
                CPropDialog* window = Window();
                const bool pinned = window && window->IsPinned();
                if (window)
                    window->SetPinned(true);
                // The window is pinned while the box is up. It is fetched again afterwards, as it
                // may be gone by then, and gets its former state back.
                AfxMessageBox(AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_INT_RANGE),
                                               {FormatMain(m_nMinCentre), FormatMain(m_nMaxCentre)}),
                              MB_OK | MB_ICONEXCLAMATION);
                if (CPropDialog* still = Window())
                    still->SetPinned(pinned);
            }
            SelectAndFocus(kCustomValue);
            return false;
        }
        // Stored as a plain integer, which ShowCentre reads back, and not in the display form of
        // FormatMain.
        WriteElementProp(L"ENTRAX", qlm::FormatText(L"%d", value));
        SetDlgItemText(kCustomValue, FormatMain(value));
    } else {
        // An empty "ENTRAX" stands for the standard distance, so a later change of rating is
        // followed.
        WriteElementProp(L"ENTRAX", L"");
    }
    element->RealignSubtree();
    RefreshViews();
    return true;
}

void CVariantPage::CheckCentre(bool standard)
{
    // Setting a check state by code sends no click, so both buttons are set here and callers must
    // prepare the edit field themselves.
    CheckDlgButton(kStandard, standard ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kCustom, standard ? BST_UNCHECKED : BST_CHECKED);
}

void CVariantPage::ShowCentre()
{
    const int stored = qlm::TextToInt(ElementProp(L"ENTRAX"));
    if (stored != 0) {
        CheckCentre(false);
        SetDlgItemText(kCustomValue, FormatMain(stored));
        EnableItem(kCustomValue, true);
    } else {
        CheckCentre(true);
        OnStandardCentre();
    }
}

void CVariantPage::OnSelChangePicture()
{
    m_nPicture = m_lbPictures.GetCurSel();
    if (m_nPicture >= 0)
        m_lbPictures.SetTopIndex(m_nPicture);
    // Runs DoDataExchange as a save, which applies the picked variant immediately.
    UpdateData(true);
}

void CVariantPage::OnStandardCentre()
{
    SetDlgItemText(kCustomValue, L"");
    EnableItem(kCustomValue, false);
}

void CVariantPage::OnCustomCentre()
{
    // The lowest value of the range: the hint's text after "(" up to "...".
    const std::wstring range = GetDlgItemText(kRange);
    const std::size_t dots = range.find(L"...");
    // "(160...200)" has its dots at position 4, so three characters from position 1 give "160".
    SetDlgItemText(kCustomValue, range.size() > 1 ? range.substr(1, dots == std::wstring::npos ? std::wstring::npos
                                                                                                : dots - 1)
                                                  : std::wstring());
    EnableItem(kCustomValue, true);
    SelectAndFocus(kCustomValue);
}
