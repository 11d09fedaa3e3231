#pragma once
// What the language system takes from the application object: its folders,
// its settings and the program's resources, and where it leaves the
// application's name.

#include <string>

class CLanguageUi;
class CResourceRegistry;

class CLanguageHost {
public:
    virtual ~CLanguageHost() = default;

    // The catalogue folder holding the language files, ending with '/'.
    virtual std::wstring DbfDir() const = 0;
    // The current language number ([Language] ID), such as "033".
    virtual std::wstring LanguageId() const = 0;
    // A value of the settings file, or the default when it has none.
    virtual std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                                    const std::wstring& defaultValue) const = 0;
    // Keeps the application's name taken from the settings.
    virtual void SetAppName(const std::wstring& name) = 0;

    // The resources that the language system patches; the program's own by default.
    virtual CResourceRegistry& Resources();
    // The language object that receives the language's character set;
    // theLanguageUi by default.
    virtual CLanguageUi& LanguageUi();
};
