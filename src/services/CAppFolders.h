#pragma once
// The program's folders, each ending with '/':
//   program folder   the executable's folder (splash picture, model file, help)
//   data folder      "QLM77/" in the user's data folder ($XDG_DATA_HOME, else
//                    ~/.local/share): the settings file, undo and temporary files
//   catalogue folder [DBF Database] Directory, by default "DBF/" in the data folder
//   article folder   [Database] PartnumPath, by default "BD/" in the data folder
//   documents folder $XDG_DOCUMENTS_DIR, else ~/Documents; the catalogue lists
//                    extend it to the projects folder

#include <string>
#include <string_view>

class CSettingsFile;

class CAppFolders {
public:
    // The program, data and documents folders from the environment.
    void InitFromEnvironment();
    // Creates the data folder when it is missing; false when it cannot be made.
    bool MakeDataFolder() const;
    // Makes a folder (and its parents) when missing and checks that a file
    // can be made in it; false with the system's reason when it cannot.
    static bool MakeWritableFolder(const std::wstring& folder, std::wstring& reason);
    // The path of the settings file in the data folder.
    std::wstring SettingsPath() const { return m_strDataDir + L"QLM.INI"; }
    // The catalogue and article folders from the settings.
    void ReadCatalogueFolders(const CSettingsFile& settings);

    // The full path of a range table named by catalogue code and suffix:
    // "JTA_SPLITENGINE" is the file "JT_SPLIT.dbf" (the variant letter
    // dropped, eight characters), "JHF_CALIBRE" the file "JHF_CALI.dbf" (a
    // JH name keeps its first eight characters); any other name is used whole.
    std::wstring GetRangeTablePath(std::wstring_view name) const;

    // A folder setting: empty or "Default" means `name` in the data folder;
    // the result ends with a separator.
    static std::wstring ResolveFolderSetting(std::wstring_view configured, std::wstring_view dataDir,
                                             std::wstring_view name);
    // Each ends with '/'.
    static std::wstring ProgramFolder();
    static std::wstring UserDataFolder();
    // The program's data folder in it ("QLM77/").
    static std::wstring DataFolder() { return UserDataFolder() + L"QLM77/"; }
    static std::wstring UserDocumentsFolder();

    std::wstring m_strAppDir;
    std::wstring m_strDataDir;
    std::wstring m_strDbfDir;
    std::wstring m_strPartnumDir;
    std::wstring m_strMyDocuments;
    std::wstring m_strProjectsDir;
};
