#pragma once
// The label panel of the pricing forms (dialog 30731): embedded over the
// form's results area, it edits the label and the remark of the current
// line, or deletes the line. Apply closes it with code 10 (the label
// changed), 11 (delete the line) or 0 (nothing for the form to do: a
// changed remark alone is stored without more); Close with 0.

#include "platform/framework/CDialog.h"
#include "pricing/shared/EtchedSeparator.h"

class CBrush;
class CLineLabelOwner;

class CLineLabelPanel : public CDialog {
public:
    static constexpr UINT IDD = 30731;
    static constexpr int IDC_LABEL_TITLE = 1306;
    static constexpr int IDC_LABEL = 1308;
    static constexpr int IDC_REMARK_CAPTION = 1310;
    static constexpr int IDC_REMARK = 1479;
    static constexpr int IDC_DELETE_TITLE = 1307;
    static constexpr int IDC_DELETE = 1309;
    static constexpr int IDC_CLOSE = 1302;
    static constexpr int IDC_APPLY = 1303;
    static constexpr UINT IDS_APPLY = 31045;
    static constexpr UINT IDS_DELETE = 31085;

    CLineLabelPanel();

    CLineLabelOwner* m_pOwner = nullptr;
    bool m_bLinear = true;
    // The label and remark may be changed (the line's header choices are
    // all still offered).
    bool m_bEditable = true;
    CBrush* m_pBrush = nullptr;

    // The remark as the line keeps it: line ends as CR LF.
    static std::wstring RemarkToLine(const std::wstring& shown);

protected:
    bool OnInitDialog() override;
    // Enter and Esc leave the panel open.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void OnChangeLabel();
    void OnDeleteChoice();
    void OnClose();
    void OnApply();
    void UpdateApply();
    void PlaceButton(int id, int ownerId);

    CEtchedStatic m_labelTitle;
    CEtchedStatic m_deleteTitle;
};
