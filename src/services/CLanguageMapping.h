#pragma once
// The language file and the patching of the program's resources.
//
// The program's menus, dialogs and string table hold placeholders: "MSG_",
// a message number and blanks. Load reads the language file of a language
// ("QLM_033.TXT" in the catalogue folder: UTF-16LE with its byte-order mark,
// or 8-bit text), keeps its texts and rewrites every placeholder of the
// resource images in place with its text, cut to the placeholder's length,
// so that every later load of a string, menu or dialog sees the text.
// GetText answers single look-ups: from the texts Load kept, or, on a
// mapping that did not load, straight from the language file.

#include "services/CLanguageText.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CLanguageHost;
class CResourceRegistry;

class CLanguageMessages;

class CLanguageMapping {
public:
    // The longest text GetText hands out.
    static constexpr std::size_t kMaxTextLength = 499;

    explicit CLanguageMapping(CLanguageHost& app);

    // Loads language `language` (its number as text, "033") and patches the
    // resources. Quiet on failure: without a readable file no text is kept
    // and the placeholders only lose their padding blanks.
    void Load(std::wstring_view language);

    // The text of a message number given as decimal text ("18", "00018" and
    // "18=" all mean 18), at most kMaxTextLength characters; nothing when it
    // is missing or empty. The text is raw: no "%APP", escapes or '&' handled.
    std::optional<std::wstring> GetText(std::wstring_view number) const;

    // The rewriting of one resource image in place; the bytes left over at
    // the end are set to zero. An image that does not parse is left alone.
    void PatchStrings(std::span<std::uint8_t> image) const;
    void PatchMenu(std::span<std::uint8_t> image) const;
    void PatchDialog(std::span<std::uint8_t> image) const;

    // The character set of a [LANG] CHARS name; DEFAULT_CHARSET (1) for a
    // missing or unknown name.
    static int CharSetFromName(std::wstring_view name);
    // The file name of a language: "QLM_%03d.TXT".
    static std::wstring FileName(std::wstring_view language);
    // The path of the current language's file in the application's folder.
    static std::wstring MessageFile(CLanguageHost& app);
    // GetText's answer from the language file's texts when none are loaded
    // (empty for none).
    static std::wstring MessageText(const CLanguageMessages& messages, std::wstring_view number);

    const std::vector<CLanguageText>& Texts() const { return m_arrTexts; }

private:
    std::wstring ReadAppName() const;
    void ReadFile(const std::string& bytes, const std::wstring& appName);
    void AddComposite(const wchar_t* number, const wchar_t* part);
    // Keeps a text; GetText finds it by its number.
    void AddText(std::wstring number, std::wstring text);
    void PatchAll();
    // The text rule of the patchers: a placeholder becomes its text (cut to
    // the placeholder's length, escapes decoded), or stays without its
    // trailing blanks when there is none; other texts are kept.
    std::wstring PatchText(const std::wstring& text, bool stringTable) const;

    std::wstring m_strLanguage;
    CLanguageHost* m_pApp;
    CResourceRegistry* m_hResources = nullptr;
    std::vector<CLanguageText> m_arrTexts;
    // The place in m_arrTexts of the first text of each number.
    std::unordered_map<long, std::size_t> m_firstText;
    bool m_bPlaceholdersOnly = false; // patching without a language file
};
