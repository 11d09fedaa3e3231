#pragma once
// The program's settings file ("QLM.INI" in the data folder): values by
// section and key, both compared without regard to letter case. The file is
// created by the first write. Values are texts of at most 999 characters.

#include <string>
#include <string_view>

class CSettingsFile {
public:
    static constexpr std::size_t kMaxValueLength = 999;

    CSettingsFile() = default;
    explicit CSettingsFile(std::wstring path) : m_strPath(std::move(path)) {}

    const std::wstring& Path() const { return m_strPath; }
    void SetPath(std::wstring path) { m_strPath = std::move(path); }

    // The value, or the default when the key is missing; cut to 999 characters.
    std::wstring GetSetting(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue) const;
    // The value's leading decimal integer (0 when it has none), or the
    // default when the key is missing or empty.
    int GetSettingInt(std::wstring_view section, std::wstring_view key, int defaultValue) const;
    // Write the value, creating the file, section and key as needed; false
    // when the file cannot be written.
    bool WriteSetting(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    bool WriteSettingInt(std::wstring_view section, std::wstring_view key, int value);

private:
    std::wstring m_strPath;
};
