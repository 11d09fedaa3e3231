/*
 * Fills a dialog from document properties, keeps OK in step with the fields and writes the
 * properties back when OK is pressed. The caller sets m_pDoc, and m_strEnglishFile if the default
 * does not suit, before the dialog opens, because OnInitDialog reads both. Validate is the centre:
 * each field change calls it without storing, OnOK calls it with storing. The building type passes
 * through two lists matched by position, the combo box in the user's language and m_englishTypes,
 * whose text is what the document holds.
 */
#include "bom/CVxParamDlg.h"

#include "app/CQuillmarApp.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/Messages.h"
#include "platform/profile/CProfileFile.h"

namespace {

struct Edit {
    int control;
    const wchar_t* property;
};
// Validate relies on this order: the last entry, the country, is the one that may stay empty. A
// new required field belongs before it.
constexpr Edit kEdits[] = {
    {CVxParamDlg::IDC_CUSTOMER, L"VX_CustomerName"}, {CVxParamDlg::IDC_BUILDING, L"VX_BuildingName"},
    {CVxParamDlg::IDC_ADDRESS, L"VX_BuildingAddress"}, {CVxParamDlg::IDC_ZIP, L"VX_BuildingZipCode"},
    {CVxParamDlg::IDC_CITY, L"VX_BuildingCity"},       {CVxParamDlg::IDC_COUNTRY, L"VX_BuildingCountry"},
};
constexpr const wchar_t* kTypeProperty = L"VX_BuildingType";

// The pieces of a "/"-separated list; an empty last piece is dropped.
std::vector<std::wstring> Pieces(const std::wstring& text)
{
    std::vector<std::wstring> pieces = qlm::Split(text, L'/');
    // "a/b/" gives two pieces. Only the last empty piece is dropped; removing others would shift
    // the positions that pair the two languages.
    if (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

// Finds the file whatever the case of its name; when there is none, the plain path is returned and
// FillTypes notices that it does not exist.
std::wstring DefaultEnglishFile()
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    if (!app)
        return {};
    return qlm::FindFileNoCase(app->m_strDbfDir, L"QLM_044.TXT").value_or(app->m_strDbfDir + L"QLM_044.TXT");
}

} // namespace

CVxParamDlg::CVxParamDlg(CWnd* parent) : CDialog(IDD, parent), m_strEnglishFile(DefaultEnglishFile())
{
    for (const Edit& edit : kEdits)
        MapControl(EN_CHANGE, static_cast<UINT>(edit.control), [this] { OnFieldChanged(); });
    MapControl(CBN_SELCHANGE, IDC_TYPE, [this] { OnFieldChanged(); });
}

// A missing document and a missing property both read as empty, so callers need no check of their
// own.
std::wstring CVxParamDlg::Prop(const wchar_t* name) const
{
    const std::wstring* value = m_pDoc ? m_pDoc->GetDocProp(name) : nullptr;
    return value ? *value : std::wstring();
}

void CVxParamDlg::FillTypes()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    CDesignApp* app = CDesignApp::Get();
    const bool hasEnglish = !m_strEnglishFile.empty() && qlm::FileExists(m_strEnglishFile);
    const qlm::CProfileFile english(m_strEnglishFile);
    m_shownTypes.clear();
    m_englishTypes.clear();
    // Both lists grow message by message, and a combo index is used directly in m_englishTypes.
    // The box must therefore keep insertion order, and both languages must list the same types in
    // the same order.
    for (int message : kTypeMessages) {
        const std::wstring number = qlm::FormatText(L"%05d", message);
        const std::vector<std::wstring> shown = Pieces(app ? app->GetLanguageText(number) : std::wstring());
        for (const std::wstring& piece : shown) {
            m_shownTypes.push_back(piece);
            if (list)
                list->AddString(piece);
        }
        // Without the English file the shown texts stand in.
        const std::vector<std::wstring> inEnglish =
            hasEnglish ? Pieces(english.GetString(L"MSG", number, L"")) : shown;
        // The limit applies to the English list alone. An entry shown beyond it has no English
        // text, so choosing it leaves the type empty and OK disabled.
        for (const std::wstring& piece : inEnglish)
            if (m_englishTypes.size() < kMaxTypes)
                m_englishTypes.push_back(piece);
    }
}

bool CVxParamDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillTypes();

    std::wstring customer = Prop(L"VX_CustomerName");
    if (customer.empty()) {
        const std::wstring client = qlm::Trim(Prop(L"Client"));
        const std::wstring company = qlm::Trim(Prop(L"Societe"));
        // "A" and "B" give "A - B"; with one of them empty the other stands alone, without the
        // dash.
        customer = !client.empty() && !company.empty() ? client + L" - " + company : client + company;
    }
    std::wstring building = Prop(L"VX_BuildingName");
    if (building.empty())
        building = qlm::Trim(Prop(L"Name"));
    // Last resort after the property and "Name": the document's title, with "Plant.run" shortened
    // to "Plant".
    if (building.empty() && m_pDoc) {
        building = m_pDoc->GetTitle();
        if (qlm::EndsWithNoCase(building, L".run"))
            building.erase(building.size() - 4);
    }
    SetDlgItemText(IDC_CUSTOMER, customer);
    SetDlgItemText(IDC_BUILDING, building);
    const std::wstring type = Prop(kTypeProperty);
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    // The stored text is English, so it is sought in the English list and its position selected in
    // the box. An empty or unknown type selects nothing.
    for (std::size_t i = 0; i < m_englishTypes.size(); ++i)
        if (!type.empty() && m_englishTypes[i] == type && list && static_cast<int>(i) < list->GetCount()) {
            list->SetCurSel(static_cast<int>(i));
            break;
        }
    SetDlgItemText(IDC_ADDRESS, Prop(L"VX_BuildingAddress"));
    SetDlgItemText(IDC_ZIP, Prop(L"VX_BuildingZipCode"));
    SetDlgItemText(IDC_CITY, Prop(L"VX_BuildingCity"));
    SetDlgItemText(IDC_COUNTRY, Prop(L"VX_BuildingCountry"));
    // Selecting by code sends no CBN_SELCHANGE, so the state of OK is settled here once all fields
    // are filled.
    Validate(false);
    return true;
}

int CVxParamDlg::Validate(bool store)
{
    std::vector<std::wstring> values;
    for (const Edit& edit : kEdits)
        values.push_back(GetDlgItemText(edit.control));
    values.back() = qlm::Trim(values.back());
    std::wstring type;
    if (const auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TYPE))) {
        // With nothing selected the index is negative and the type stays empty, which alone makes
        // the input incomplete.
        const int selected = list->GetCurSel();
        if (selected >= 0 && static_cast<std::size_t>(selected) < m_englishTypes.size() &&
            static_cast<std::size_t>(selected) < kMaxTypes)
            type = qlm::Trim(m_englishTypes[static_cast<std::size_t>(selected)]);
    }
    bool complete = !type.empty();
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        complete = complete && !values[i].empty();
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(complete);
    if (store && m_pDoc) {
        for (std::size_t i = 0; i < values.size(); ++i)
            m_pDoc->SetDocProp(kEdits[i].property, values[i]);
        m_pDoc->SetDocProp(kTypeProperty, type);
    }
    return complete ? 1 : 0;
}

void CVxParamDlg::OnOK()
{
    // One call stores and checks; the dialog closes only on a complete set.
    if (Validate(true) == 1)
        CDialog::OnOK();
}
