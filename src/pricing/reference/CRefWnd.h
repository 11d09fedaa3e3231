#pragma once
// The window of pricing by reference: the main frame's one pricing window
// in mode 4, a child frame whose client area is the reference pricing form
// (CRefDlg). Besides what every pricing window does (CPricingFrame) it
// reads and writes ".ref" files, exports to a spreadsheet, CSV and XML, and
// opens the two lighting wizards.
//
// The configuration is loaded as the window is made: a configuration that
// cannot be loaded makes the creation fail (after message 31090), and the
// main frame then leaves the mode again.

#include "pricing/reference/CRefDlg.h"
#include "pricing/reference/CRefProject.h"
#include "pricing/shared/CPricingFrame.h"

#include <memory>
#include <string>

class CRefTables;

class CRefWnd : public CPricingFrame {
public:
    static constexpr UINT IDI_PRICING = 129;
    // The Options sheet's pages of pricing by reference.
    static constexpr int kOptionsMode = 1;
    static constexpr UINT IDS_NOT_AVAILABLE = 704;
    // Commands.
    static constexpr UINT ID_PRINT_LINES = 32977;
    static constexpr UINT ID_PRINT_COMPILED = 32973;
    static constexpr UINT ID_PRINT_BUTTON = 32974;
    static constexpr UINT ID_SAVE_LINES = 32976;
    static constexpr UINT ID_SAVE_COMPILED = 32975;
    static constexpr UINT ID_CSV_LINES = 32882;
    static constexpr UINT ID_CSV_COMPILED = 32881;
    static constexpr UINT ID_XML_LINES = 32986;
    static constexpr UINT ID_XML_COMPILED = 32987;
    static constexpr UINT ID_LIGHTING_CALC = 33031;
    static constexpr UINT ID_LIGHTING_GUIDE = 33032;

    CRefWnd();
    ~CRefWnd() override;

    // Reads a ".ref" file into this fresh window (false when the window
    // already has a file, or after any error, which is reported and leaves
    // the window as a new project).
    bool OpenFile(const std::wstring& path) override;
    // The project as it would be saved.
    CRefProject MakeProject();
    // The spreadsheet export: the values file, the template chosen, and the
    // helper started to print it (save false) or to save it as a workbook.
    // Nothing is written while an earlier helper still works or when none
    // can start; a helper that fails to start is reported.
    virtual void ExportSheet(bool save, bool compiled);
    // Writes the values file of the lines under the selected node (compiled:
    // of their summary line, built first); false, reported, when it could
    // not be written (an old file then stays as it was).
    bool WriteExportData(const std::wstring& path, bool compiled);
    // The weight in kilograms of the exported lines (or the summary line),
    // each line's weight set.
    double GetTotalWeight(bool compiled);
    virtual void ExportCsv(bool compiled);
    virtual void ExportXml(bool compiled);

    CRefDlg& Form() { return m_wndForm; }

protected:
    CDialog& FormDialog() override { return m_wndForm; }
    bool LoadFormConfig() override { return m_wndForm.LoadConfig(); }
    bool LinePageOpen() const override;
    void ReloadPriceLists() override { m_wndForm.LoadPriceLists(false); }
    std::string ProjectBytes() override;
    void OnSaved() override { m_bWideStrings = true; }

private:
    void OnUpdateExport(CCmdUI* ui);
    void OnUpdateLighting(CCmdUI* ui);
    void TakeOver(CRefProject& project);
    // The exports: the proposed name (the title with the extension for
    // ".ref"), the destination asked for (empty: cancelled), the compiled
    // bill of the selected node, and the text written as UTF-16LE with a
    // byte-order mark (false, reported, when it could not be written; the
    // file then stays as it was).
    std::wstring ExportName(const wchar_t* extension) const;
    std::wstring AskExportPath(const wchar_t* extension, const wchar_t* filter);
    void PrepareCompiled();
    // The catalogue tables over the application's folders (none without an
    // application).
    std::unique_ptr<CRefTables> MakeTables() const;
    bool WriteExportText(const std::wstring& path, const std::wstring& text);

    CRefDlg m_wndForm;
    bool m_bWideStrings = true;
};
