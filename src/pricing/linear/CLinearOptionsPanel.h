#pragma once
// The options panel of the linear form (dialog 258): a child of the form
// shown over its results area while the root of the tree is edited (tab 1).
// It works on its own copy of the pricing values (CLinearOptionsValues):
// the price list and its coefficient, one coefficient per range row (each
// also shown as a discount percentage), the conversion rate, the services
// percentage and the families the tree shows. Apply (1303) hands them to
// the form, Close (1302) drops them, and 1307 stores them as the defaults
// of [Linear]. In tariff-coefficient mode ([Database] UseTC) the range rows
// list, read only, the tariff-coefficient records of the article table.
//
// The panel destroys its own window on Apply and Close and then tells the
// form through CLinearDlg::ShowEditPanel(false, code), code 1 when the
// lines must be computed again.

#include "platform/framework/CDialog.h"
#include "pricing/linear/CLinearOptionsValues.h"
#include "pricing/shared/EtchedSeparator.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class CLinearDlg;

struct CLinearTariffRecord {
    std::wstring reference;
    std::wstring designation;
    std::wstring price; // "PRIX_1" as text
};

class CLinearOptionsPanel : public CDialog {
public:
    static constexpr UINT IDD = 258;
    static constexpr int IDC_PRICE_LIST = 1293;
    static constexpr int IDC_CURRENCY = 1322;
    static constexpr int IDC_IMPORT = 1319;
    static constexpr int IDC_COEF = 1294;
    static constexpr int IDC_PERCENT = 1312;
    static constexpr int IDC_RANGE_TITLE = 1213;
    static constexpr int IDC_CONV_CAPTION = 1217;
    static constexpr int IDC_CONV = 1298;
    static constexpr int IDC_SERVICES_CAPTION = 1218;
    static constexpr int IDC_SERVICES = 1306;
    static constexpr int IDC_SERVICES_SIGN = 1336;
    static constexpr int IDC_STORE = 1307;
    static constexpr int IDC_CLOSE = 1302;
    static constexpr int IDC_APPLY = 1303;
    static constexpr int IDC_TARIFF_SCROLL = 1325;
    static constexpr std::array<int, 4> kFamilyChecks = {1299, 1300, 1301, 1308};
    // The first column of the six tariff-coefficient rows (rows JH to JDP).
    static constexpr std::array<int, 6> kTariffFirstColumn = {1622, 1224, 1225, 1226, 1227, 1228};

    CLinearOptionsPanel();

    CLinearDlg* m_pForm = nullptr;
    wchar_t m_chDecimal = L'.';

    // Fills the price-list list and the currency text from the form's names.
    void FillPriceLists();
    const CLinearOptionsValues& Values() const { return m_values; }
    bool IsTariffMode() const { return m_bTariffMode; }
    bool IsImported() const { return m_bImported; }

protected:
    bool OnInitDialog() override;
    // Enter and Esc leave the panel open.
    void OnOK() override {}
    void OnCancel() override {}
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    // Imports an article table into a price list (mode: [Ref] Refs); true
    // when it succeeded.
    virtual bool ImportArticleTable(int list, int mode);
    // The tariff-coefficient records of the article table in table order;
    // nothing when the table cannot be opened.
    virtual std::optional<std::vector<CLinearTariffRecord>> ReadTariffRecords();

private:
    void PlaceButtons();
    void ShowRangeRows(bool conversionAllowed);
    void MoveRowsBelow(int dy);
    void OnPriceListChanged();
    void OnPairChanged(int id);
    void OnApply();
    void OnClose();
    void OnStoreDefaults();
    void OnImport();
    bool TakeData();
    void ShowValues();
    void InitTariffRows();
    void FillTariffRows(int first);
    void ShowItem(int id, bool show);
    std::wstring ReadText(int id) const;
    void Close(int code);

    CLinearOptionsValues m_values;
    CEtchedStatic m_pricesTitle;
    CEtchedStatic m_familiesTitle;
    std::vector<CLinearTariffRecord> m_tariffRecords;
    int m_nRowShift = 0;
    int m_nTariffTop = 0;
    bool m_bSyncing = false;
    bool m_bImported = false;
    bool m_bTariffMode = false;
};
