#pragma once
// The catalogue page of every run, the tab a run opens on: the range and
// variant (the catalogue code), the rating, the neutral option, the ambient
// temperature with the current the rating carries there, and the colour
// option of JTA runs or the stock option of OZC runs. Every change of
// catalogue, rating or neutral option is an undo step "Rp"; another
// catalogue replaces the run by a run of that range.

#include "properties/CPropPage.h"

#include <string>
#include <vector>

class CComboBox;

class CRunCatalogPage : public CPropPage {
public:
    static constexpr UINT kTemplate = 162;
    static constexpr int kCatalog = 1020;
    static constexpr int kRating = 1021;
    static constexpr int kNeutralLabel = 1071;
    static constexpr int kNeutral = 1022;
    static constexpr int kCurrentLabel = 1095;
    static constexpr int kCurrent = 1006;
    static constexpr int kTempLabel = 1096;
    static constexpr int kTemp = 1023;
    static constexpr int kTempUnit = 1097;
    static constexpr int kOptionLabel = 1098;
    static constexpr int kOption = 1024;

    explicit CRunCatalogPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void Load();
    void Save();
    bool SaveCatalog();
    void SaveRating();
    void SaveNeutral();
    // Refills a list with the run's entries at the indexes given (item data
    // the index), selecting the entry of the stored code; answers the item.
    int FillList(int id, const std::vector<std::pair<std::wstring, std::wstring>>& entries,
                 const std::vector<int>& listed, const std::wstring& stored, bool ratingLabels);
    void FillRatings();
    void OnTemperature();
    void OnOption();
    void ShowCurrent();
    void RatingFromCurrent();
    // The run's code of the selected rating (empty when none).
    std::wstring SelectedRating() const;
    // The current the selected rating carries, in amperes (0 without one).
    int SelectedAmperes() const;
    double SelectedFactor() const;
    CComboBox* List(int id) const;
    bool IsStarted() const;

    int m_nCatalog = -1;
    int m_nRating = -1;
    int m_nNeutral = -1;
    std::vector<std::wstring> m_arrCodes; // the catalogue list's codes
};
