#pragma once
// What a ".ref" file holds: the project properties, the form's pricing
// parameters with the name of the current price list, and the saved lines
// (up to 100, each with its sections, counters, tap-off slots and bill of
// materials). The reference window fills one from its form to save, and
// reads a file into a fresh one that it takes over only when the whole file
// was read.

#include "pricing/reference/CRefLine.h"
#include "pricing/reference/CRefParams.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct CRefProject {
    static constexpr int kPropCount = 17;
    // The project properties in file order.
    static constexpr std::array<const wchar_t*, kPropCount> kPropNames = {
        L"NumAff",   L"Creator", L"Name",   L"CreationDate", L"ModificationDate", L"Comment",
        L"DevisDate", L"Delai",  L"Commande", L"Livraison",  L"Client",           L"Societe",
        L"Adresse",  L"CodePostal", L"Ville", L"Telephone",  L"Fax"};

    // A property the file version does not hold stays empty (nothing);
    // an empty text removes the property when it is taken over.
    std::array<std::optional<std::wstring>, kPropCount> m_props;
    // Reading starts from the form's parameters: coefficient rows an older
    // version does not hold keep their values.
    CRefParams m_params;
    // Written: the name of the current price list in the form's list of
    // fifteen. Read into m_params.m_strPriceListName.
    std::wstring m_strPriceListName;
    // Read: the full price-list index (4 to 14 names a list beyond the
    // short index); the window decides whether it applies.
    int m_nFullPriceList = 0;
    // Read: the file's version and whether its texts were UTF-16.
    int m_nVersion = 0;
    bool m_bWideStrings = true;
    std::vector<CRefLine> m_lines;
};
