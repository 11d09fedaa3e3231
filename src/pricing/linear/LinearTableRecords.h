#pragma once
// The records of the pricing tables as the linear engine reads them. Texts
// are trimmed, except the fields that queries compare: those keep their
// padding to the field's width, so that a comparison can work as dBASE
// does without SET EXACT (the field starts with the key, trailing blanks of
// the key included).

#include <array>
#include <string>
#include <string_view>

// A record of LIN_FORM.DBF: the formulas of one or more slots 0 to 29.
struct CLinearFormRecord {
    std::wstring m_strProd; // padded
    std::wstring m_strFct;
    std::wstring m_strParam;
    std::wstring m_strFormule;
    std::wstring m_strTemps;
    std::wstring m_strPoids;
};

// A record of LIN_REF.DBF: a component name and its reference template.
struct CLinearRefRecord {
    std::wstring m_strProd; // padded
    std::wstring m_strNom;
    std::wstring m_strCal;
    std::wstring m_strPol;
    std::wstring m_strRef;
};

// A record of REF_COFF.DBF: one tap-off rule with its two variants.
struct CLinearTapOffRule {
    std::wstring m_strProd; // padded
    std::wstring m_strParam;
    int m_nFct = 0;
    std::wstring m_strPos; // group digit and kind
    std::wstring m_strCal; // rating text ("63", "A16")
    std::wstring m_strIP1;
    std::wstring m_strIP2;
    std::wstring m_strRef1;
    std::wstring m_strRef2;
    std::wstring m_strTyp1; // type texts of the two variants
    std::wstring m_strTyp2;
};

// A record of LIN_COEF.DBF: length and height factors of a range and rating.
struct CLinearCoefRecord {
    static constexpr std::array<const char*, 15> kFields = {"TL1", "TL2", "TL3", "DE1", "DE2", "DE3", "DE4", "DE5",
                                                            "DE6", "DP1", "DP2", "DP3", "DP4", "DP5", "DP6"};
    std::wstring m_strProd; // padded
    std::wstring m_strCal;  // padded
    std::array<std::wstring, 15> m_values;

    // A factor by field name ("DE4"); empty when there is no such field.
    std::wstring Value(std::string_view field) const
    {
        for (std::size_t k = 0; k < kFields.size(); ++k)
            if (field == kFields[k])
                return m_values[k];
        return {};
    }
};

// dBASE's comparison without SET EXACT: the padded field starts with key.
inline bool DbfFieldMatches(std::wstring_view padded, std::wstring_view key)
{
    return padded.substr(0, key.size()) == key && padded.size() >= key.size();
}
