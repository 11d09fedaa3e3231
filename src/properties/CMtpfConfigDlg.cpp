/*
 * Drives the frame configurator: it shows the model's bound properties in rows of controls and
 * feeds the user's choices back into the model. A changed list or edit updates the model first,
 * and Refresh then redraws every row, records the current position's text and derives the plate
 * count, the OK button and the picture from it. The model holds all the state of the
 * configuration, so the controls can be rebuilt at any time. On OK the finished frame goes into
 * the shared last tap-off choice.
 */
#include "properties/CMtpfConfigDlg.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "document/CDesignApp.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CStatic.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/core/Messages.h"
#include "platform/framework/WindowStyles.h"
#include "runs/CTapOffRow.h"
#include "properties/TapOffChoiceAccess.h"

namespace {

constexpr wchar_t kAtMost = L'\u2264';
constexpr int kFrameKindMask = 3;

} // namespace

// The model gets a text source that reads m_texts, a member constructed after m_model. The source
// must therefore not be called during construction; the model's constructor only stores it.
CMtpfConfigDlg::CMtpfConfigDlg(CWnd* parent)
    : CDialog(IDD, parent), m_model([this](UINT id) { return Text(id); })
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        MapControl(CBN_SELCHANGE, static_cast<UINT>(kRows[i].list), [this, row] { OnRowSelChange(row); });
        if (kRows[i].edit != 0)
            MapControl(EN_KILLFOCUS, static_cast<UINT>(kRows[i].edit), [this, row] { OnEditKillFocus(row); });
    }
}

std::wstring CMtpfConfigDlg::Text(UINT id)
{
    const auto found = m_texts.find(id);
    if (found != m_texts.end())
        return found->second;
    CDesignApp* app = CDesignApp::Get();
    std::wstring text = app && id != 0 ? app->GetLanguageText(qlm::FormatText(L"%05d", id)) : std::wstring();
    // Empty results are cached too, so an id without a text is looked up only once.
    m_texts.emplace(id, text);
    return text;
}

// The numbers must agree with CMtpfConfigModel::CutOutFits, which decides whether the plate
// counts. At width 423 the hint for A ends at 377 and the one for C at 397-A.
std::wstring CMtpfConfigDlg::Hint(const std::wstring& name) const
{
    // The bounds the plate count accepts.
    const int width = m_model.FrameWidth();
    if (name == L"A")
        return qlm::FormatText(L" (18 %lc A %lc %d)", kAtMost, kAtMost, width - 46);
    if (name == L"B")
        return qlm::FormatText(L" (46 %lc B %lc %d)", kAtMost, kAtMost, 130);
    if (name == L"C")
        return qlm::FormatText(L" (20 %lc C %lc %d-A)", kAtMost, kAtMost, width - 26);
    if (name == L"D")
        return qlm::FormatText(L" (20 %lc D %lc %d-B)", kAtMost, kAtMost, 150);
    return {};
}

std::wstring CMtpfConfigDlg::FillRow(int row, const std::wstring& name)
{
    if (row < 1 || row > CMtpfConfigModel::kRows)
        return {};
    const CRowControls& controls = kRows[static_cast<std::size_t>(row - 1)];
    const CMtpfProperty* property = name.empty() ? m_model.RowProperty(row) : m_model.Property(name);
    // A name that differs from the row's present binding rebinds the row first, so the segment
    // returned at the end belongs to the property shown.
    if (property && !name.empty() && m_model.RowProperty(row) != property)
        m_model.BindRow(row, name);
    std::wstring label = property ? property->m_strLabel : std::wstring();
    const bool freeNumber = property && property->IsFreeNumber();
    if (controls.edit != 0) {
        CWnd* edit = GetDlgItem(controls.edit);
        if (freeNumber) {
            // A free number has no list of choices: its typed text is kept as the token of its
            // first value.
            SetDlgItemText(controls.edit, property->m_values.front().m_strToken);
            label += Hint(property->m_strName);
        } else {
            SetDlgItemText(controls.edit, std::wstring());
        }
        if (edit)
            edit->ShowWindow(freeNumber ? SW_SHOW : SW_HIDE);
    }
    SetDlgItemText(controls.label, label);
    if (CWnd* labelWnd = GetDlgItem(controls.label))
        labelWnd->ShowWindow(property ? SW_SHOW : SW_HIDE);
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(controls.list));
    const bool listShown = property && !freeNumber;
    if (list) {
        list->ShowWindow(listShown ? SW_SHOW : SW_HIDE);
        list->ResetContent();
    }
    // The plate group carries the label of the selected position. It is cleared first so that no
    // old label stays when nothing is selected.
    const bool config = property && property->m_strName == L"Config";
    if (config)
        SetDlgItemText(IDC_PLATE_GROUP, std::wstring());
    if (list && listShown) {
        for (std::size_t i = 0; i < property->m_values.size(); ++i) {
            const CMtpfValue& value = property->m_values[i];
            if (value.m_nState == CMtpfValue::forbidden)
                continue;
            const int item = list->AddString(value.m_strLabel);
            // Forbidden values get no item, so item numbers and value indexes drift apart. The
            // item data keeps the value's index, which OnRowSelChange uses to find the token.
            list->SetItemData(item, static_cast<DWORD_PTR>(i));
            if (value.m_nState == CMtpfValue::selected) {
                list->SetCurSel(item);
                if (config)
                    SetDlgItemText(IDC_PLATE_GROUP, value.m_strLabel);
            }
        }
    }
    return m_model.RowSegment(row);
}

void CMtpfConfigDlg::OnRowSelChange(int row)
{
    const CMtpfProperty* property = m_model.RowProperty(row);
    if (!property)
        return;
    const std::wstring name = property->m_strName;
    std::wstring token;
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kRows[static_cast<std::size_t>(row - 1)].list))) {
        const int item = list->GetCurSel();
        // Without a selection the index is set just past the last value, which leaves the token
        // empty.
        const std::size_t index = item < 0 ? property->m_values.size() : list->GetItemData(item);
        if (index < property->m_values.size())
            token = property->m_values[index].m_strToken;
    }
    // The plate recorded for the new position has to be loaded before the rules run, because they
    // bind the rows by the selected plate type and correct restored values that are no longer
    // allowed.
    if (name == L"Config")
        m_model.RestorePosition(token);
    m_model.ApplyRules(name, token);
    Refresh();
}

void CMtpfConfigDlg::OnEditKillFocus(int row)
{
    const CMtpfProperty* property = m_model.RowProperty(row);
    if (!property || !property->IsFreeNumber())
        return;
    const int edit = kRows[static_cast<std::size_t>(row - 1)].edit;
    // The model may drop what was typed, for instance a 0, so the edit is given the text that was
    // actually kept.
    const std::wstring kept = m_model.SetFreeNumber(property->m_strName, GetDlgItemText(edit));
    SetDlgItemText(edit, kept);
    Refresh();
}

void CMtpfConfigDlg::Refresh()
{
    std::wstring position;
    for (int row = 1; row <= CMtpfConfigModel::kRows; ++row)
        position += FillRow(row, std::wstring());
    // The count below reads the recorded texts, not the rows, so the current position must be
    // saved first.
    m_model.SavePosition(position);
    const int maximum = m_model.PlateMaximum();
    const int count = m_model.PlateCount();
    std::wstring countText = Text(kCountText);
    CLanguageUi::FormatMessageDD(countText, count, maximum);
    SetDlgItemText(IDC_COUNT, countText);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(count == maximum);
    // Bottom adds 4, width 423 adds 2 and double height adds 1: a front frame of width 423 and
    // double height shows 388 + 2 + 1 = 391. The offset equals the code that
    // CMtpfConfigModel::Frame gives the same frame.
    m_nPicture = kFirstPicture + 4 * (m_model.GetSelectedValue(L"FramePos") == L"bottom" ? 1 : 0) +
                 2 * (m_model.GetSelectedValue(L"FrameW") == L"423" ? 1 : 0) +
                 (m_model.GetSelectedValue(L"FrameH") == L"double" ? 1 : 0);
    if (auto* picture = dynamic_cast<CStatic*>(GetDlgItem(IDC_PICTURE)))
        picture->SetBitmap(m_nPicture);
}

bool CMtpfConfigDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The properties must exist before the rows are bound, since binding looks them up by name.
    // "=" then runs the rules from "Config" down without changing its selection.
    m_model.AddStandardProperties();
    m_model.BindStandardRows();
    m_model.ApplyRules(L"Config", L"=");
    Refresh();
    if (!m_strStartConfig.empty()) {
        // Loading fills the recorded positions and the frame values but runs no rules, so they are
        // run again here. The position list is then refilled, because OnRowSelChange reads its
        // selected item to restore that position's plate.
        m_model.LoadConfiguration(m_strStartConfig);
        m_strStartConfig.clear();
        m_model.ApplyRules(L"Config", L"=");
        FillRow(CMtpfConfigModel::kConfigRow, std::wstring());
        OnRowSelChange(CMtpfConfigModel::kConfigRow);
    }
    ApplyLanguageFont(this, &m_strCaption);
    return true;
}

void CMtpfConfigDlg::OnOK()
{
    if (const UINT failed = m_model.FailedCheck()) {
        // The last choice stays as it was until the frame is accepted.
        theLanguageUi.MessageBoxId(failed, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CMtpfFrame frame = m_model.Frame();
    CTapOffRow& choice = TheLastTapOffChoice();
    // Starting from a fresh row keeps fields not set below from carrying over from the previous
    // choice.
    choice = CTapOffRow();
    choice.m_nKind = CTapOffRow::kFrameKind;
    choice.m_nVariant = frame.m_nCode;
    choice.m_nFunction = 0;
    choice.m_nKindMask = kFrameKindMask;
    choice.m_strRef = frame.m_strReference;
    choice.m_nDims = frame.m_nDims;
    choice.m_strType = m_model.ConfigurationText();
    CDialog::OnOK();
}
