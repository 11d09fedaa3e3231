/*
 * Shows and stores an elbow's special angle and its length option, two choices that exclude each
 * other. Opening the page loads the element's properties into the members, and UpdateData puts
 * them on the controls. Clicking the special box changes only members and controls; the saving
 * exchange then rounds the typed angle, has it checked and writes both properties. On a calculated
 * run the controls start disabled.
 */
#include "properties/CElbowPage.h"

#include "app/LanguageWindows.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/DataExchange.h"
#include "properties/CElbowRules.h"
#include "runs/CDev.h"
#include "runs/TextNumber.h"

#include <cwchar>

CElbowPage::CElbowPage(CRun* run) : CElementPage(L"CElbowPage", kTemplate, run)
{
    MapControl(BN_CLICKED, kSpecial, [this] { OnSpecialClicked(); });
}

bool CElbowPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    const bool editable = Editable();
    for (int id : {kSpecial, kLengthOption, kAngle})
        EnableItem(id, editable);
    if (m_nMode & kStandardOnly) {
        EnableItem(kSpecial, false);
        ShowItem(kAngleLabel, false);
        ShowItem(kAngle, false);
        m_nAngle = CElbowRules::kStandardAngle;
        m_bSpecial = 0;
    } else {
        const std::wstring stored = ElementProp(L"ELBOW_ANGL");
        const int angle = qlm::TextToInt(stored);
        // The text "120" gives a special elbow of 120 degrees, while "90", "0" or no text leaves
        // the box unticked; Stored turns the last two into 90.
        m_bSpecial = !stored.empty() && angle != CElbowRules::kStandardAngle && angle != 0 ? 1 : 0;
        m_nAngle = CElbowRules::Stored(stored);
        if (PageTraits().elbowAngleNote)
            SetDlgItemText(kSpecial, GetDlgItemText(kSpecial) + L"  ( " + GetDlgItemText(kNote) + L" )");
    }
    EnableItem(kAngle, m_bSpecial && editable);
    if (m_nMode & kOffersLength) {
        m_bLength = !ElementProp(L"ELBOW_LENG").empty() && !m_bSpecial ? 1 : 0;
        EnableItem(kLengthOption, editable && !m_bSpecial);
    } else {
        ShowItem(kLengthOption, false);
        m_bLength = 0;
    }
    UpdateData(false);
    ApplyLanguageFont(this);
    return true;
}

void CElbowPage::DoDataExchange(CDataExchange* pDX)
{
    m_bReady = 0;
    DDX_Check(pDX, kSpecial, m_bSpecial);
    DDX_Check(pDX, kLengthOption, m_bLength);
    CDev* element = Element();
    if (!pDX->m_bSaveAndValidate || !element) {
        SetDlgItemText(kAngle, qlm::FormatText(L"%d", m_nAngle));
        m_bReady = 1;
        return;
    }
    const std::wstring typed = GetDlgItemText(kAngle);
    wchar_t* end = nullptr;
    const long value = std::wcstol(typed.c_str(), &end, 10);
    // The whole text must be a number, so "" and "12a" are refused; the bounds keep the value
    // within an int for the cast below.
    const bool parsed = end != typed.c_str() && *end == L'\0' && value > -100000 && value < 100000;
    const int stored = CElbowRules::Stored(ElementProp(L"ELBOW_ANGL"));
    if (!parsed) {
        RefuseInput(kAngle);
    } else {
        const int angle = CElbowRules::Round(static_cast<int>(value), PageTraits());
        SetDlgItemText(kAngle, qlm::FormatText(L"%d", angle));
        // An angle that rounds to 90 is not special any more: with a step of 5, a typed 92 becomes
        // 90 and unticks the box.
        if (angle == CElbowRules::kStandardAngle && m_bSpecial) {
            m_bSpecial = 0;
            CheckDlgButton(kSpecial, BST_UNCHECKED);
            EnableItem(kAngle, false);
        }
        // An unchanged angle skips the check and the write, so saving the page does not refuse an
        // angle that was already stored.
        if (angle != stored) {
            if (CElbowRules::Accepted(angle)) {
                m_nAngle = angle;
                WriteElementProp(L"ELBOW_ANGL", qlm::FormatText(L"%d", angle));
            } else {
                RefuseInput(kAngle);
            }
        }
    }
    WriteElementProp(L"ELBOW_LENG", m_bLength ? L"1" : L"");
    element->UpdateState(1);
    m_bReady = 1;
}

void CElbowPage::OnSpecialClicked()
{
    m_bSpecial = IsDlgButtonChecked(kSpecial) != 0 ? 1 : 0;
    EnableItem(kAngle, m_bSpecial != 0);
    if (m_bSpecial) {
        CheckDlgButton(kLengthOption, BST_UNCHECKED);
        m_bLength = 0;
    } else {
        // Only the member and the field go back to 90 here; the property keeps its old angle until
        // the next saving exchange.
        m_nAngle = CElbowRules::kStandardAngle;
        SetDlgItemText(kAngle, qlm::FormatText(L"%d", m_nAngle));
        CheckDlgButton(kSpecial, BST_UNCHECKED);
    }
    EnableItem(kLengthOption, !m_bSpecial && (m_nMode & kOffersLength));
}
