#pragma once
// The lighting calculation wizard (dialog 30744) of the reference pricing
// form. One dialog whose controls are moved, relabelled, shown and hidden
// page by page: 1 the room, 2 the luminaire (from REF_LUM), 3 the
// illuminance, 4 the result of the utilance method (CLightingCalc), and 5
// the range guide embedded as a child window when [Ref] GDEGDC is not 0.
// Finish hands the form a range, a number of runs of a length with their
// luminaires and the luminaire's tap-off code; the result page also writes
// a calculation sheet for the spreadsheet print helper.
//
// Each opening starts from the initial state; nothing is kept in between.
// The wizard owns the embedded guide; the brushes are the form's.

#include "app/COwnerDrawStatic.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CFont.h"
#include "pricing/reference/CLightingCalc.h"
#include "pricing/reference/CLightingGuideDlg.h"
#include "pricing/reference/CLuminaireTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CBrush;
class CDC;
class CDocProps;

class CLightingCalcDlg : public CDialog {
public:
    static constexpr UINT IDD = 30744;
    // Controls.
    static constexpr int IDC_PREVIOUS = 1148;
    static constexpr int IDC_NEXT = 1149;
    static constexpr int IDC_FINISH = 1150;
    static constexpr int IDC_EXPORT = 1453;
    static constexpr int IDC_HEADING = 1527;
    static constexpr int IDC_HEADER_PICTURE = 1565;
    static constexpr int IDC_GROUP1 = 1501;
    static constexpr int IDC_GROUP2 = 1503;
    static constexpr int IDC_GROUP3 = 1504;
    static constexpr int IDC_LENGTH = 1532;
    static constexpr int IDC_WIDTH = 1164; // also the suspension and the illuminance
    static constexpr int IDC_HEIGHT = 1494;
    static constexpr int IDC_PLANE = 1495;
    static constexpr int IDC_CEILING = 1539; // also the number of luminaires
    static constexpr int IDC_WALL = 1545;    // also the number of runs
    static constexpr int IDC_FLOOR = 1546;   // also the luminaires per run
    static constexpr int IDC_MAINTENANCE = 1496; // also the flux and the illuminance achieved
    static constexpr int IDC_LIST1 = 1547; // ceiling presets, luminaires, activities
    static constexpr int IDC_LIST2 = 1548;
    static constexpr int IDC_LIST3 = 1549;
    static constexpr int IDC_LIST4 = 1550;
    static constexpr int IDC_DESCRIPTION = 1555;
    static constexpr int IDC_TUBE = 1443;
    static constexpr int IDC_TUBE_LABEL = 1556;
    static constexpr int IDC_POWER = 1167;
    static constexpr int IDC_POWER_LABEL = 1557;
    static constexpr int IDC_BALLAST = 1560;
    static constexpr int IDC_BALLAST_LABEL = 1168;
    static constexpr int IDC_PICTURE = 1562;
    static constexpr int IDC_RUN_SPACING = 1497;
    static constexpr int IDC_RUN_WALL = 1498;
    static constexpr int IDC_LIGHT_SPACING = 1567;
    static constexpr int IDC_LIGHT_WALL = 1569;
    static constexpr int IDC_IN_THE_WIDTH = 1325;
    static constexpr int IDC_LAYOUT = 1571;
    // The labels that go with the fields, and the two column titles.
    static constexpr std::array<int, 9> kLabels = {1700, 1701, 1702, 1703, 1704, 1705, 1706, 1707, 1708};
    static constexpr int IDC_COLUMN1 = 1709;
    static constexpr int IDC_COLUMN2 = 1710;
    // Pictures.
    static constexpr UINT IDB_ROOM = 326;
    static constexpr UINT IDB_LUMINAIRE = 31043;
    static constexpr UINT IDB_SUSPENDED = 31044;
    static constexpr UINT IDB_CEILING = 31048;
    static constexpr UINT IDB_RUNS_ALONG = 31045;
    static constexpr UINT IDB_RUNS_ACROSS = 31046;

    explicit CLightingCalcDlg(CWnd* parent = nullptr);
    ~CLightingCalcDlg() override;

    // --- given by the form before the dialog opens --------------------------------
    wchar_t m_chDecimal = L'.';
    CBrush* m_pBrBackground = nullptr; // the dialog and its statics
    CBrush* m_pBrHeading = nullptr;    // the headings
    CBrush* m_pBrLighting = nullptr;   // the guide's statics
    CBrush* m_pBrOther = nullptr;      // the guide's other controls
    // The project information of the reference pricing file.
    CDocProps* m_pProps = nullptr;
    // Where the catalogue tables are; the application's catalogue folder
    // unless set.
    std::wstring m_strDbfDir;

    // --- results after OK ------------------------------------------------------------------
    int m_nRange = 1;        // 1 JBA, 2 JBB
    int m_nRunLength = 0;    // mm
    int m_nTapOffCode = 0;

    // --- the wizard's state -------------------------------------------------------------
    int m_nPage = 1;
    CLightingRoom m_room;       // lengths in mm, reflectances, maintenance
    std::array<int, 4> m_nPreset{-1, -1, -1, -1};
    int m_nLuminaire = -1;      // index in the luminaire list
    CLuminaire m_luminaire;
    std::int64_t m_nIlluminance = 0; // lux asked for
    int m_nActivity = -1;
    int m_nRuns = 0;
    int m_nPerRun = 0;
    int m_nLightSpacing = 0;    // mm
    int m_nRunSpacing = 0;      // mm
    double m_dSuspension = 0;   // j
    double m_dIndex = 0;        // K
    double m_dUtilance = 0;     // U
    std::int64_t m_nTotalFlux = 0;
    int m_nAchieved = 0;        // lux
    bool m_bUpdating = false;
    bool m_bMessages = true;

    bool HasGuide() const { return m_pGuide != nullptr; }
    CLightingGuideDlg* Guide() const { return m_pGuide.get(); }

    // --- operations ---------------------------------------------------------------------
    void SetPage(int page);
    // Mode 0 validates the current page (1 when its values are accepted),
    // 1 to 3 fill that page.
    int ExchangePage(int mode, bool messages);
    int ReadFieldValue(int control, int& member, std::int64_t minimum, std::int64_t maximum, char kind);
    int ReadFieldValue(int control, std::int64_t& member, std::int64_t minimum, std::int64_t maximum, char kind);
    void WriteFieldValue(int control, std::int64_t value, char kind);
    // 0 all, 1 the page-1 lists, 5 the activities.
    void FillPresetLists(int which);
    void FillLuminaireList();
    void SelectLuminaire(bool reload);
    void ApplyPreset(int list);
    void OnFieldEdited(int field);
    // Flags: 1 count the luminaires, 2 store the counts, 4 exchange runs and
    // luminaires per run.
    void Compute(int flags);
    void OnInTheWidth();
    // Writes the calculation sheet and starts the print helper; false when
    // nothing was started.
    bool ExportSheet();
    void OnPrevious();
    void Finish();
    void DrawLuminairePicture(CDC* dc, const CRect& frame);

    // The values file of the export ("XlGDE.txt" in the data folder).
    std::wstring SheetPath() const;
    // The template of the export: "GDE_%03d.xlsx" of the language in the
    // program folder, else the English one.
    std::wstring SheetTemplate() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;
    // Seams: the luminaire table and the tap-off rules (tests give their
    // own), and the start of the print helper.
    virtual std::optional<CLuminaireTable> LoadLuminaires();
    virtual std::vector<struct CLightingTapOffRow> LoadTapOffRules(const std::wstring& reference);
    virtual int StartSheetPrinter(const std::wstring& workbook, const std::wstring& valuesFile);

private:
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
    void PlaceControls(int page);
    void HidePageControls();
    void ShowButtons(int page);
    void SetHeaderPicture(int page);
    void ApplyColours();
    void CreateGuide();
    void WriteResults();
    void FillCountList(int control, int count);
    int ReadCount(int control) const;
    std::wstring FieldText(int control) const;
    CLightingRoom CalcRoom() const;
    int LastPage() const { return m_pGuide ? 5 : 4; }

    std::unique_ptr<CLightingGuideDlg> m_pGuide;
    COwnerDrawStatic m_picture;
    CFont m_headingFont;
    std::optional<CLuminaireTable> m_table;
    std::vector<CLuminaireEntry> m_entries;
    std::wstring m_strPicturePath;
    std::wstring m_strCaption;
};
