#pragma once
// The model document of the program folder ("model.run"), made with the
// document code itself so that it is always in the current format: unit
// system 0 of the catalogue, a name, a comment and one run that is not
// started yet, whose bill-of-materials layout every new design takes: the
// item and reference columns of every grid, then the designation, the
// quantity, the unit price and the total price of each part.
//
// The maker is the application object while it runs: it gives the document
// the one unit-system entry the model names and the titles of the grid's
// columns (the texts of the sample language file), and nothing else (no
// settings, no catalogue, no data folder, no user).

#include "services/CDimUnitEntry.h"
#include "document/CDesignApp.h"
#include "platform/framework/CWinApp.h"

#include <array>
#include <string>
#include <vector>

class CModelMaker : public CWinApp, public CDesignApp {
public:
    static constexpr const wchar_t* kName = L"New project";
    static constexpr const wchar_t* kComment = L"Busway installation";
    static constexpr int kUnitSystem = 0;
    // Texts 31462 and 31446 of the language file the program ships.
    static constexpr const wchar_t* kItemTitle = L"Item";
    static constexpr const wchar_t* kReferenceTitle = L"Reference";

    // A column the model adds after the reference: its kind, the number of
    // its title and that text in the language file the program ships.
    struct Column {
        int kind;
        UINT titleId;
        const wchar_t* title;
    };
    static const std::array<Column, 4> kColumns;

    CModelMaker();

    // The model's bytes, as its file holds them.
    std::string Make();

    // The column titles above; no other resource.
    std::wstring LoadResourceString(UINT id) const override;

    // --- CDesignApp ---
    std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue) const override;
    void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) override;
    std::span<const CDimUnitEntry> GetUnitEntries() const override;
    std::span<const CDeviceEntry> GetDeviceEntries() const override;
    bool IsRangeInstalled(std::wstring_view catalog) const override;
    std::wstring GetUserName() const override;
    bool GetPackaging() const override;
    std::wstring GetShortDate() const override;
    void SetIdleUpdate() override;
    std::wstring GetDataDir() const override;

private:
    std::vector<CDimUnitEntry> m_units;
};
