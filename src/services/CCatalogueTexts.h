#pragma once
// Where the catalogue lists take their labels from: language texts by number
// (the labels of ranges and unit systems) and the program's string table
// (the labels of element kinds).

#include <optional>
#include <string>
#include <string_view>

class CLanguageMapping;
class CResourceRegistry;

class CCatalogueTexts {
public:
    virtual ~CCatalogueTexts() = default;
    // The language text whose number the text holds; empty when there is none.
    virtual std::wstring LanguageText(std::wstring_view number) const = 0;
    // String `id` of the string table; empty when there is none.
    virtual std::wstring ResourceText(long id) const = 0;
};

// The texts of the start-up: the loaded language and the patched resources.
class CLoadedCatalogueTexts : public CCatalogueTexts {
public:
    CLoadedCatalogueTexts(const CLanguageMapping& mapping, const CResourceRegistry& resources)
        : m_mapping(mapping), m_resources(resources)
    {
    }
    std::wstring LanguageText(std::wstring_view number) const override;
    std::wstring ResourceText(long id) const override;

private:
    const CLanguageMapping& m_mapping;
    const CResourceRegistry& m_resources;
};
