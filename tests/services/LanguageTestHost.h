#pragma once
// A language host for tests: a temporary catalogue folder, settings in
// memory, its own resources and its own language object.

#include "services/CFontFinder.h"
#include "services/CLanguageHost.h"
#include "services/CLanguageUi.h"
#include "platform/resources/CResourceRegistry.h"
#include "support/TempDir.h"

#include <map>
#include <memory>
#include <string>

// Finds a face for the languages it is told about.
class CFakeFontFinder : public CFontFinder {
public:
    explicit CFakeFontFinder(std::map<std::string, std::wstring> faces) : m_faces(std::move(faces)) {}
    std::optional<std::wstring> FindFace(std::wstring_view, const char* language) const override
    {
        auto it = m_faces.find(language);
        if (it == m_faces.end())
            return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, std::wstring> m_faces;
};

class CLanguageTestHost : public CLanguageHost {
public:
    CLanguageTestHost()
        : m_ui(1252, std::make_unique<CFakeFontFinder>(std::map<std::string, std::wstring>{
                         {"en", L"Sans"}, {"ru", L"Sans"}, {"el", L"Sans"}}))
    {
    }

    std::wstring DbfDir() const override { return m_dir.Folder(); }
    std::wstring LanguageId() const override { return m_languageId; }
    std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue) const override
    {
        auto it = m_settings.find(section + L"/" + key);
        return it == m_settings.end() ? defaultValue : it->second;
    }
    void SetAppName(const std::wstring& name) override { m_appName = name; }
    CResourceRegistry& Resources() override { return m_resources; }
    CLanguageUi& LanguageUi() override { return m_ui; }

    // Writes the language file of `number` in the catalogue folder.
    void WriteLanguageFile(const std::wstring& number, const std::string& bytes) const
    {
        m_dir.WriteBytes(L"QLM_" + number + L".TXT", bytes);
    }

    qlm::test::TempDir m_dir;
    std::wstring m_languageId = L"033";
    std::map<std::wstring, std::wstring> m_settings;
    std::wstring m_appName;
    CResourceRegistry m_resources;
    CLanguageUi m_ui;
};
