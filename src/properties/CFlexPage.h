#pragma once
// The flexible connection page of a JT or JR connection end: the kind of
// connection between the bars and the upstream equipment (chosen from
// pictures), its length, bar combination and option, and its free
// dimensions (typed in CFlexDimDlg), all stored in "CLINQ".

#include "app/COwnerListBox.h"
#include "properties/CElementPage.h"
#include "properties/CPagePictures.h"

class CFlexPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 30747;
    static constexpr int kPictures = 1003;
    static constexpr int kHeading = 1326;
    static constexpr int kSecondLine = 1327;
    static constexpr int kOptionLabel = 1494;
    static constexpr int kOptions = 1017;
    static constexpr int kLengthLabel = 1493;
    static constexpr int kLength = 1492;
    static constexpr int kSpin = 1706;
    static constexpr int kLengthHint = 1624;
    static constexpr int kBarsLabel = 1328;
    static constexpr int kBars = 1625;
    static constexpr int kDimensions = 1690;
    static constexpr UINT kDimensionsBitmap = 31069;

    explicit CFlexPage(CRun* run);

    void RefreshChoices() override;
    // -2 while loading, -1 none, else the connection code.
    int m_nChoice = -1;
    const std::wstring& DimensionText() const { return m_strDims; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnChoiceChanged();
    void OnDimensionsButton();
    void OnLengthSpin();
    void FillOptions(int code);
    void SetToolTip();
    int ReadLength(bool& valid) const;
    int BarWidth() const;

    COwnerListBox m_lbPictures;
    CPagePictures m_pictures;
    std::wstring m_strDims;
};
