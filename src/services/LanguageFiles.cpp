/*
 * Finds the language files of a folder, builds the ordered language list from them and settles on
 * the projects folder. ListLanguageFiles supplies sorted paths, and ScanLanguageFiles takes them
 * in that order, which matters because the first file naming an existing folder decides the
 * projects folder. Each path must keep the form that ListLanguageFiles accepts, since the language
 * number is read from its last seven characters. The scan can create a folder on disk, so it is
 * more than a read.
 */
#include "services/LanguageFiles.h"

#include "services/CSettingsFile.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/profile/CProfileFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Each value is read into a buffer of 100 characters.
constexpr std::size_t kValueBuffer = 100;

// Eleven characters are 4 for "QLM_", 3 free ones and 4 for ".TXT". The free ones are not tested
// for digits here; a name without a number is passed over later by the scan.
bool IsLanguageFileName(std::wstring_view name)
{
    return name.size() == 11 && qlm::EqualsNoCase(name.substr(0, 4), L"QLM_") &&
           qlm::EqualsNoCase(name.substr(7), L".TXT");
}

bool MakeFolder(const std::wstring& path)
{
    std::error_code error;
    // The result of this call is not used, because it is also false when the folder was there
    // before; the test below answers for both cases.
    std::filesystem::create_directories(qlm::ToFsPath(path), error);
    return qlm::FolderExists(path);
}

// The projects folder's name as one folder inside the documents folder:
// cut at the first separator; nothing for "." and "..".
std::wstring ProjectsFolderName(std::wstring name)
{
    // Without a separator the search gives npos, and the minimum then keeps the whole name.
    // "Work/2024" becomes "Work", and "../x" becomes ".." and is cleared below.
    name.resize(std::min(name.find_first_of(L"/\\"), name.size()));
    if (name == L"." || name == L"..")
        name.clear();
    return name;
}

} // namespace

std::vector<std::wstring> ListLanguageFiles(const std::wstring& dbfDir)
{
    std::vector<std::wstring> files;
    std::error_code error;
    // A folder that cannot be opened sets the error and gives an end iterator, so the list stays
    // empty.
    for (const auto& entry : std::filesystem::directory_iterator(qlm::ToFsPath(dbfDir), error)) {
        std::error_code fileError;
        if (!entry.is_regular_file(fileError))
            continue;
        const std::wstring name = qlm::FromFsPath(entry.path().filename());
        if (IsLanguageFileName(name))
            files.push_back(qlm::JoinPath(dbfDir, name));
    }
    std::sort(files.begin(), files.end());
    return files;
}

int LanguageListCharSet(std::wstring_view chars)
{
    static const std::pair<std::wstring_view, int> kCharSets[] = {
        {L"LATIN", 0},       {L"EASTEUROPE", 238}, {L"CYRILLIC", 204},          {L"GREEK", 161},
        {L"TURKISH", 162},   {L"BALTIC", 186},     {L"HEBREW", 177},            {L"ARABIC", 178},
        {L"VIETNAMESE", 163}, {L"THAI", 222},      {L"KOREAN", 130},            {L"CHINESE SIMPLIFIED", 134},
        {L"CHINESE", 136},   {L"JAPANESE", 128},
    };
    for (const auto& [name, charSet] : kCharSets) {
        if (chars == name)
            return charSet;
    }
    // 1 is the number LanguageCharSet calls Default.
    return 1;
}

CLanguageScan ScanLanguageFiles(const std::vector<std::wstring>& files, const std::wstring& myDocuments,
                                std::wstring_view languageId, std::wstring_view appName,
                                const CSettingsFile& settings)
{
    CLanguageScan scan;
    scan.projectsDir = myDocuments;
    const long currentLanguage = qlm::ParseLongPrefix(languageId);
    bool found = false;
    std::wstring defaultName;
    for (const std::wstring& path : files) {
        // For "QLM_043.TXT" the tail is "043.TXT", which reads as 43.
        const std::wstring_view tail = std::wstring_view(path).substr(path.size() < 7 ? 0 : path.size() - 7);
        const long number = qlm::ParseLongPrefix(tail);
        const qlm::CProfileFile file(path);
        const std::wstring name = file.GetString(L"LANG", L"00000", L"", kValueBuffer);
        if (name.empty() || number == 0)
            continue;
        const int charSet = LanguageListCharSet(file.GetString(L"LANG", L"CHARS", L"", kValueBuffer));
        CLanguageEntry entry{qlm::FormatText(L"%03d--%d", number, charSet), name};
        // The key starts with the number, as in "043--0", so parsing it stops at the first dash
        // and gives 43 back. Inserting before the first larger number keeps the list sorted at
        // each step.
        const auto after = std::find_if(scan.languages.begin(), scan.languages.end(), [number](const CLanguageEntry& e) {
            return qlm::ParseLongPrefix(e.m_strKey) > number;
        });
        scan.languages.insert(after, std::move(entry));

        // Later files still enter the list, but their folder names no longer matter, nor does the
        // default name, which is used only when nothing was found.
        if (found)
            continue;
        std::wstring folder = file.GetString(L"MSG", L"00014", L"", kValueBuffer);
        const std::size_t app = folder.find(L"%APP");
        if (app != std::wstring::npos)
            folder.replace(app, 4, appName);
        folder = ProjectsFolderName(std::move(folder));
        // The names are joined without a separator, so the documents path must bring its own at
        // the end.
        if (!folder.empty() && qlm::FolderExists(scan.projectsDir + folder)) {
            scan.projectsDir += folder;
            found = true;
        }
        if (number == currentLanguage)
            defaultName = folder;
    }
    // With no default name this makes sure that the documents folder itself exists and appends
    // nothing.
    if (!found && MakeFolder(scan.projectsDir + defaultName))
        scan.projectsDir += defaultName;
    const std::wstring configured = settings.GetSetting(L"Database", L"Projects", L"");
    if (!configured.empty() && qlm::FolderExists(configured))
        scan.projectsDir = configured;
    return scan;
}
