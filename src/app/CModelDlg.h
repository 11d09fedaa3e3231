#pragma once
// The model of a new design (dialog 207): the path of the model design file,
// "model.run" beside the program when it exists, which the user may type or
// browse for.

#include "platform/framework/CDialog.h"

#include <string>

class CModelDlg : public CDialog {
public:
    static constexpr UINT IDD = 207;
    static constexpr int IDC_MODEL = 1031;
    static constexpr int IDC_BROWSE = 1077;
    // The title of the browse dialog.
    static constexpr UINT IDS_BROWSE_TITLE = 61458;

    // programFolder: where "model.run" is looked for.
    explicit CModelDlg(const std::wstring& programFolder, CWnd* parent = nullptr);

    std::wstring m_strModel;
    std::wstring m_strCaption;

    // The browse button: an open dialog for ".run" files starting from the
    // path typed; the chosen path goes into the edit.
    void OnBrowse();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
