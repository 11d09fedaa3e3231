#pragma once
// The options panel of the reference form (dialog 30733): a child of the
// form shown over its results area while the root of the tree is edited.
// On it the user chooses the price list (and sees its currency text), sets
// the coefficient of each product kind (as a multiplier, or as a discount
// percentage in the partner edit), sets whether equal references are
// grouped ([Ref] RefGrp) and which references are shown ([Ref] Refs),
// imports an article table, and applies the values to the form (1303),
// drops them (1302) or stores them as the defaults in QLM.INI (1307).
//
// The panel works on its own copies of the values until OK. It destroys its
// own window on OK and Cancel and then tells the form through
// CRefDlg::ShowEditPanel(false, recompute). In tariff-coefficient mode
// ([Database] UseTC) the rows list, read only, the tariff-coefficient
// records of the article table instead.

#include "platform/framework/CDialog.h"
#include "pricing/shared/EtchedSeparator.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class CRefDlg;

// One coefficient row: its controls, the kind it edits and the smallest
// largest-rating of that kind for which the row is shown.
struct CRefOptionsRow {
    int codeId;
    int coefId;
    int captionId;
    int percentId;
    int signId;
    int kind;
    int apodKind;
    int threshold;
};

// A tariff-coefficient record of the article table.
struct CRefTariffRecord {
    std::wstring reference;
    std::wstring designation;
    std::wstring price; // "PRIX_1" as text
};

class CRefOptionsPanel : public CDialog {
public:
    static constexpr UINT IDD = 30733;
    static constexpr int IDC_PRICE_TITLE = 1305;
    static constexpr int IDC_PRICE_LIST = 1293;
    static constexpr int IDC_CURRENCY = 1322;
    static constexpr int IDC_IMPORT = 1308;
    static constexpr int IDC_LABOUR_LABEL = 1350;
    static constexpr int IDC_LABOUR = 1351;
    static constexpr int IDC_ROWS_TITLE = 1213;
    static constexpr int IDC_JBB_SPECIAL = 1217;
    static constexpr int IDC_JBA_SPECIAL = 1218;
    static constexpr int IDC_TARIFF_SCROLL = 1325;
    static constexpr int IDC_SHOW_TITLE = 1306;
    static constexpr int IDC_GROUP_REFS = 1480;
    static constexpr int IDC_REFS_LABEL = 1155;
    static constexpr int IDC_REFS = 1059;
    static constexpr int IDC_DEFAULTS = 1307;
    static constexpr int IDC_CANCEL = 1302;
    static constexpr int IDC_APPLY = 1303;
    static constexpr int kRows = 7;
    static constexpr int kTariffRows = 6;
    // Rows top to bottom: JSC, JSA, JNA, JBB, JBA, JDP, JBX.
    static const std::array<CRefOptionsRow, kRows>& Rows();
    // The designation statics of the tariff-coefficient records, in the
    // rows JSA, JNA, JBB, JBA, JDP and JBX.
    static constexpr std::array<int, kTariffRows> kTariffDesignations = {1223, 1224, 1225, 1226, 1227, 1228};

    CRefOptionsPanel();

    CRefDlg* m_pForm = nullptr;

    // The values of the panel.
    std::array<double, kRows> m_dCoef{};
    int m_nLabourRate = 0;
    wchar_t m_chDecimal = L'.';
    int m_nPriceList = 0;
    bool m_bImported = false;
    bool m_bTariffMode = false;
    int m_nKindJSA = 4;
    int m_nKindJSC = 8;

    // Fills the price-list list and the currency text.
    void FillPriceLists();
    // Mode 1 keeps the control's text in saved and writes it with '.',
    // mode 2 writes '.' as the decimal separator, mode 0 puts saved back.
    void ConvertDecimal(int control, std::wstring& saved, int mode);
    // Fills the partner of a coefficient or percentage edit.
    void SyncCoefficient(int control);
    // Tariff-coefficient mode: the records from the first-th on in the rows
    // (first -1 sets the rows up); false outside that mode.
    bool ShowTariffRecords(int first);
    // The kind a row edits (the APOD kinds in APOD mode).
    int RowKind(int row) const;
    // The [Ref] key of a row's coefficient.
    std::wstring RowKey(int row) const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Enter and Esc leave the panel open.
    void OnOK() override {}
    void OnCancel() override {}
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    // Seams: the article import, the tariff-coefficient records (nothing
    // when the table cannot be opened), a price list's name.
    virtual bool ImportArticleTable(int list, int mode);
    virtual std::optional<std::vector<CRefTariffRecord>> ReadTariffRecords();
    virtual std::wstring PriceListName(int index, bool alternative);

private:
    void OnSelchangePriceList();
    void OnImport();
    void OnApplyPanel();
    void OnCancelPanel();
    void OnSaveDefaults();
    void PlaceButtons();
    void SetUpRows();
    void ShowItem(int id, bool show);
    bool IsRowShown(int row) const;
    bool ReadControls();
    int RefsValue() const;
    bool RefsShown() const;
    void Close(bool recompute);

    CEtchedStatic m_priceTitle;
    CEtchedStatic m_showTitle;
    std::vector<CRefTariffRecord> m_tariffRecords;
    bool m_bSyncing = false;
    bool m_bApod = false;
    bool m_bRefsShown = false;
};
