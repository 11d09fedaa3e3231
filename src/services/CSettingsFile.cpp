/*
 * Reads and writes single settings by building a profile file object from m_strPath for each call.
 * No values are kept here, so a path given to SetPath applies from the next call on.
 */
#include "services/CSettingsFile.h"

#include "platform/base/NumberText.h"
#include "platform/profile/CProfileFile.h"

std::wstring CSettingsFile::GetSetting(std::wstring_view section, std::wstring_view key,
                                       std::wstring_view defaultValue) const
{
    // The size passed counts the terminator too, so 999 characters need 1000.
    return qlm::CProfileFile(m_strPath).GetString(section, key, defaultValue, kMaxValueLength + 1);
}

int CSettingsFile::GetSettingInt(std::wstring_view section, std::wstring_view key, int defaultValue) const
{
    return qlm::CProfileFile(m_strPath).GetInt(section, key, defaultValue);
}

bool CSettingsFile::WriteSetting(std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    return qlm::CProfileFile(m_strPath).WriteString(section, key, value);
}

bool CSettingsFile::WriteSettingInt(std::wstring_view section, std::wstring_view key, int value)
{
    // Integers are stored as decimal text, the form GetSettingInt reads back.
    return WriteSetting(section, key, qlm::FormatInt(value));
}
