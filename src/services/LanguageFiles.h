#pragma once
// The installed language files ("QLM_???.TXT" in the catalogue folder) as the
// language list, and the projects folder that their [MSG] 00014 names.

#include "services/CLanguageEntry.h"

#include <string>
#include <string_view>
#include <vector>

class CSettingsFile;

// The language files of a folder in the order of their names (the pattern
// "QLM_???.TXT" compared without regard to letter case); full paths.
std::vector<std::wstring> ListLanguageFiles(const std::wstring& dbfDir);

// The character set of a [LANG] CHARS name as the language list keys it;
// 1 for any other name (compared exactly).
int LanguageListCharSet(std::wstring_view chars);

struct CLanguageScan {
    std::vector<CLanguageEntry> languages;
    // The documents folder, extended to the projects folder when one was
    // found or made.
    std::wstring projectsDir;
};

// Reads the language files in the given order. Files without a name or
// whose number (the digits before ".TXT") is 0 are passed over. The list is
// ordered by language number, equal numbers in the order given.
//
// Projects folder: the first file whose folder name ([MSG] 00014, its first
// "%APP" replaced by `appName`, cut at the first '/' or '\' so that it
// names one folder inside, "." and ".." naming none) exists in
// `myDocuments` gives it; without
// one, the folder of the current language (`languageId`) is created. Then
// [Database] Projects, when it names an existing folder, replaces the result.
CLanguageScan ScanLanguageFiles(const std::vector<std::wstring>& files, const std::wstring& myDocuments,
                                std::wstring_view languageId, std::wstring_view appName,
                                const CSettingsFile& settings);
