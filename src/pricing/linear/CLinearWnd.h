#pragma once
// The window of pricing by linear metre: the main frame's one pricing
// window in mode 3, a child frame whose client area is the linear pricing
// form (CLinearDlg). Besides what every pricing window does (CPricingFrame)
// it reads and writes ".lin" files and exports the lines under the selected
// node to a spreadsheet, in full or in the short variant.

#include "pricing/linear/CLinearDlg.h"
#include "pricing/shared/CPricingFrame.h"

#include <string>

class CLinearWnd : public CPricingFrame {
public:
    static constexpr UINT IDI_LINEAR = 129;
    // The Options sheet's pages of pricing by linear metre.
    static constexpr int kOptionsMode = 0;
    // Commands.
    static constexpr UINT ID_EXPORT_PRINT = 32974;
    static constexpr UINT ID_EXPORT_PRINT_SHORT = 32963;
    static constexpr UINT ID_EXPORT_SAVE = 32976;
    static constexpr UINT ID_EXPORT_SAVE_SHORT = 32964;

    CLinearWnd();
    ~CLinearWnd() override;

    bool OpenFile(const std::wstring& path) override;

    // The spreadsheet export of the lines under the selected node: the
    // values file written into the data folder, a template chosen, for
    // saveAs a workbook named, and the helper started (print mode 18, save
    // mode 12); the short variant exports columns 0 and 1 only.
    virtual void ExportSheet(bool saveAs, bool shortVariant);
    // Writes the values file; false (after telling the user) when it
    // cannot be written.
    bool WriteExportData(const std::wstring& path, bool shortVariant);
    // The weight in kilograms of the lines under the selected node.
    double GetTotalWeight();
    // The workbook name proposed for a file title: the part before its
    // first '.', then ".xlsx".
    static std::wstring ProposedWorkbookName(const std::wstring& fileTitle);

    // Whether the strings of the file read were UTF-16 (files are always
    // written so).
    bool IsUnicode() const { return m_bUnicode; }

    CLinearDlg& Form() { return m_dlgLinear; }

protected:
    CDialog& FormDialog() override { return m_dlgLinear; }
    bool LoadFormConfig() override { return m_dlgLinear.LoadConfig(); }
    bool LinePageOpen() const override;
    void ReloadPriceLists() override { m_dlgLinear.LoadPriceLists(false); }
    std::string ProjectBytes() override;
    void OnSaved() override { m_bUnicode = true; }

private:
    void OnUpdateExport(CCmdUI* ui);

    bool m_bUnicode = true;
    CLinearDlg m_dlgLinear;
};
