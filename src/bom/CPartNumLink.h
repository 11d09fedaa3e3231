#pragma once
// The link of a design document to its two sources of part data, built for
// one command: the external part-number tool, which the user runs to pick
// parts and which answers with a file of part lines, and the local article
// table "ARTICLE.DBU", in which the references of a bill of materials are
// looked up. Either way the result is a list of tab-separated lines, taken
// one by one with NextLine. The wait cursor shows while the link lives.

#include "document/CArticleLines.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class CPartNumLink : public CArticleLines {
public:
    // String-table entries: the status text while it works, the first part
    // of the tool's catalogue argument, and the remark after the
    // designation of a part found only without its "SP".
    static constexpr unsigned kWorkingText = 31524;
    static constexpr unsigned kCatalogueText = 31525;
    static constexpr unsigned kSpecialText = 30111;
    // References holding this code are looked up only where the setting of
    // that name ([Database]) is not empty.
    static constexpr const wchar_t* kRestrictedCode = L"QRX";

    CPartNumLink();
    virtual ~CPartNumLink();
    CPartNumLink(const CPartNumLink&) = delete;
    CPartNumLink& operator=(const CPartNumLink&) = delete;

    // Reads the catalogue argument, the tool's folder and the restricted
    // code's switch from the settings; 1.
    int ReadSettings();
    // Runs the tool ([Database] PARTNUM, an existing program) and reads its
    // answer file; 1 when lines were read, 0 when it could not run or
    // ended with an error.
    int Run();
    // Looks the references up in the article table (each upper-cased in the
    // list) and makes one article line per reference found, from the last
    // reference to the first; 0 when the table cannot be opened.
    int LookUpArticles(std::vector<std::wstring>& references) override;
    // Takes the first line; null when none is left. The text stays valid
    // until the next call.
    const std::wstring* NextLine() override;

    // The answer lines kept from an answer file's bytes: lines end at CR or
    // LF (a run of them is one break), each ";" becomes a tab, and a line is
    // kept when it held exactly four ";" and begins with "$".
    static std::vector<std::wstring> ParseAnswer(std::string_view bytes);
    // A price field's text in hundredths of its unit: "00" appended, cut
    // two characters after the first "." (else ","), then read as an integer
    // ("12.5" 1250, "7,25" 725, "7" 700, "" 0).
    static long long PriceOf(std::wstring_view text);
    // The tool's folder from the PARTNUM setting (up to its last folder
    // separator, a drive "X:" keeping its separator).
    static std::wstring ToolFolder(std::wstring_view program);
    // The tab-separated fields of a line, runs of tabs counting as one.
    static std::vector<std::wstring> SplitFields(std::wstring_view line);

    const std::wstring& GetCatalogueArgument() const { return m_strCatalogue; }
    const std::wstring& GetToolFolder() const { return m_strToolFolder; }
    std::size_t GetLineCount() const { return m_lines.size(); }
    // Lines made by a test in place of the tool's.
    void SetLines(std::vector<std::wstring> lines) { m_lines.assign(lines.begin(), lines.end()); }

private:
    static void ShowStatus(const std::wstring& text);

    std::wstring m_strCatalogue;
    std::wstring m_strToolFolder;
    std::deque<std::wstring> m_lines;
    std::wstring m_strCurrent;
    int m_bRestricted = 1;
};
