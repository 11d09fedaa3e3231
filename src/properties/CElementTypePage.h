#pragma once
// The element type page: the catalogue variant of the selected element (its
// subtype) or of the link at a selected port (the straight variant), chosen
// from the run's element-type table, with the extras of the range and
// variant: option boxes, joint-mark buttons, the polarity list and a kit's
// offset. A variant the list does not offer is replaced at once by the
// list's default, applied as if the user had chosen it.

#include "properties/CElementPage.h"

#include <array>
#include <string>

struct CRangeElementTypeTraits;

class CElementTypePage : public CElementPage {
public:
    static constexpr UINT kTemplate = 188;
    static constexpr int kVariants = 1020;
    static constexpr int kHeader = 1080;
    static constexpr int kMarkLine = 1478;
    static constexpr int kMarkLinePicture = 1474;
    static constexpr int kToggleMark = 1479;
    static constexpr int kJtMarkPicture = 1562;
    static constexpr int kJsMarkPicture = 1475;
    static constexpr int kOption = 1603;
    static constexpr int kInverted = 1604;
    static constexpr int kPolarityLabel = 1098;
    static constexpr int kPolarity = 1024;
    static constexpr int kKitScroll = 1292;
    static constexpr int kKitToFirstEnd = 1679;
    static constexpr int kKitToSecondEnd = 1678;
    static constexpr int kWarningIcon = 1688;

    explicit CElementTypePage(CRun* run);

    int m_nVariantIndex = -1;
    std::array<std::wstring, 5> m_strRefVariant;
    int m_nRefVariantCount = 0;
    bool m_bForceApply = false;
    bool m_bWarning = false;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;

private:
    // Filling (CElementTypePage.cpp).
    void Fill();
    void FillVariants(int current);
    void ShowPortExtras(int current, const CRangeElementTypeTraits& traits);
    void ShowBodyExtras(int current, const CRangeElementTypeTraits& traits);
    void ShowOption(UINT caption, bool checked, bool enabled);
    void ShowKitOffset();
    void PostDefaultChoice();
    // A row filtered out that is the element's variant: the element goes
    // back to subtype 0, in an undo step.
    void ResetFilteredVariant();

    // Applying and the handlers (CElementTypeApply.cpp).
    void OnSelChangeVariant();
    void ApplyVariant(int variant, int itemData);
    void ApplyPortVariant(int variant);
    void ApplyBodyVariant(int variant, int itemData);
    void OnSelChangePolarity();
    void OnInvCheck();
    void OnOptionCheck();
    void EditCalculatedEd(bool checked);
    // The kit offset: a scroll code (or -1 with a typed distance).
    void MoveKit(int code, int given, bool write = true);
    void ShowKitDistances(int position, int kitLength);

    // The joint marks (CElementTypeMarks.cpp).
    void OnMarkLine();
    void OnToggleMark();
    void MarkLine(CDev& element, int port, int mark);
    // Walks from `start` through the port, marking; a tee's side branch is
    // walked the same way (nested) where the run connects it.
    void MarkFrom(CDev* start, int port, int mark, bool nested);

    // What the page asks of the run's range, told by its catalogue code.
    CRangeElementTypeTraits Traits() const;
    bool JtEdStep() const;
    int m_nCalibre = 0;
    int m_nNeutral = 0;
    std::wstring m_strCatalog;
    bool m_bFilling = false;
};
