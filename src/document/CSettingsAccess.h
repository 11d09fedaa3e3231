#pragma once
// The application's settings as the document classes read and write them:
// texts under a section and a key of the settings file.

#include <string>

class CSettingsAccess {
public:
    virtual std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                                    const std::wstring& defaultValue) const = 0;
    virtual void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) = 0;

protected:
    ~CSettingsAccess() = default;
};
