#pragma once
// The end-piece and cover pages of a JT or JR connection end (one class, two
// modes fixed when the run makes them): the end piece and its bar spacings
// ("ENTRAX", code bits 12-15 and 20-23), or the cover closing the
// connection and its dimensions ("CAPOT"). Choices are pictures; every
// typed length is checked against bounds of the range, rating, neutral and
// choice.

#include "app/COwnerListBox.h"
#include "properties/CCoverRules.h"
#include "properties/CElementPage.h"
#include "properties/CPagePictures.h"

#include <array>
#include <vector>

class CCoverPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 30742;
    static constexpr int kPictures = 1003;
    static constexpr int kHeading = 1326;
    static constexpr std::array<int, 6> kEdits{1494, 1496, 1499, 1502, 1507, 1509};
    static constexpr std::array<int, 6> kLabels{1493, 1497, 1500, 1503, 1508, 1510};
    static constexpr int kHint = 1498;
    static constexpr int kGeneralHint = 1501;
    static constexpr int kStandard = 1465;
    static constexpr int kEqual = 1466;
    static constexpr int kEach = 1467;
    static constexpr int kPhaseOrder = 1626;
    static constexpr int kOption = 1470;
    static constexpr int kEven = 1603;
    static constexpr int kDimensions = 1690;
    static constexpr UINT kOptionBitmap = 31030;
    static constexpr UINT kDimensionsBitmap = 31069;

    // endPiece: 1 the end-piece page, 0 the cover page.
    CCoverPage(CRun* run, int endPiece);

    void RefreshChoices() override;
    // The cover page's tab reads as its title (text 2708), the end-piece
    // page's as the template's.
    std::wstring GetCaption() const override;
    // 1 accepted (or nothing to check), 0 refused. Mode 0 shows the bounds,
    // 1 checks silently on leaving, 2 checks on saving with the message.
    int CheckField(int field, int mode);

    // -2 while loading, -1 none, else the choice code.
    int m_nChoice = -1;
    CCoverRules::Bounds m_bounds;
    const std::wstring& CoverDims() const { return m_strCoverDims; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool EndPieceMode() const { return m_nFlag == 1; }
    bool Jr() const { return m_nJrLevel != 0; }
    bool Jt6() const { return m_nJt6Level != 0; }
    bool FourValues() const;
    int EndBits() const;
    int DirectionPort() const;

    void ReadSpacings();
    std::vector<int> OfferedCodes() const;
    void ReadCover();
    void OnChoiceChanged();
    void ShowChoice(int code, bool user);
    void SetRadios(bool user);
    void LoadFields();
    bool SaveEndPiece();
    bool SaveCover();
    void RefreshSiblings(bool coverOnly);
    // The value slot of field i for the current choice (null for none).
    int* Slot(int field);
    CCoverRules::Bounds ShowBounds(int field);
    // Sets the bounds of field i for a check in leave or save mode.
    bool CheckBounds(int field, int mode);
    void Refuse(int field, int mode, int value);

    void OnEqualSourceChanged();
    void OnStandardSpacing();
    void OnEqualSpacing();
    void OnEachSpacing();
    void OnOptionClicked();
    void OnPhaseOrderChanged();
    void OnVariantClicked();
    void OnDimensionsButton();

    COwnerListBox m_lbPictures;
    CPagePictures m_pictures;
    std::vector<int> m_codes;

    std::array<int, 3> m_jkm{};
    std::array<int, 4> m_pqrs{};
    // JT subtype 6: the phase-order code, E, N and F.
    std::array<int, 4> m_six{};
    // JT covers: D, G, Z; JR covers: A, B, M, C, D, N.
    std::array<int, 6> m_cover{};
    int m_nTotalWidth = 0;
    int m_nEndWidth = 0;
    int m_nJrLevel = 0;
    int m_nJt6Level = 0;
    bool m_bJt3 = false;
    bool m_bLarge = false;
    int m_nNeutral = 4;
    bool m_bNoNeutral = false;
    int m_nPhaseToggle = 0;
    // The end-piece kind read from the element (-1 none).
    int m_nKind = -1;
    int m_nBase = 0;
    int m_nThickness = 0;
    int m_nWidth = 0;
    int m_nHousingHeight = 0;
    std::wstring m_strCoverDims;
};
