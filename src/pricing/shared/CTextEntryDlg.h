#pragma once
// A modal one-line text entry (dialog 259): names a new line. OK stays
// disabled while the text is blank; the text loses its leading blanks as
// it is typed and its trailing blanks on OK.

#include "platform/framework/CDialog.h"

#include <string>

class CBrush;

class CTextEntryDlg : public CDialog {
public:
    static constexpr UINT IDD = 259;
    static constexpr int IDC_TEXT = 1308;

    explicit CTextEntryDlg(CWnd* parent = nullptr);

    CBrush* m_pBrush = nullptr;
    // The preset text; after OK, the text entered.
    std::wstring m_strText;
    std::wstring m_strCaption;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnChangeText();
};
