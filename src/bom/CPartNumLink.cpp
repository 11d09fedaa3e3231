/*
 * Collects tab-separated part lines from one of two sources and queues them in m_lines, which
 * NextLine empties from the front. Run starts an external program, waits for it and filters the
 * file it wrote through ParseAnswer; LookUpArticles builds its lines from records of a DBF table.
 * Each replaces the queue when it gets through, and a failure leaves the earlier lines in place.
 * ReadSettings has to come first: Run passes on the catalogue text and folder it stores, and
 * LookUpArticles tests its m_bRestricted switch.
 */
#include "bom/CPartNumLink.h"

#include "services/CDbfField.h"
#include "app/CQuillmarApp.h"
#include "services/DbfOpen.h"
#include "services/DbfText.h"
#include "app/RunAndWait.h"
#include "document/CDesignApp.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CStatusBar.h"
#include "platform/framework/CTmpFile.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"
#include "runs/TextNumber.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::wstring LinkSetting(const wchar_t* key, const wchar_t* fallback)
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetSetting(L"Database", key, fallback) : std::wstring(fallback);
}

// A field's stored text, trimmed; empty without the field.
std::wstring RawText(const CDbfField& field)
{
    if (!field.Exists())
        return {};
    const char* raw = field.PtrConst();
    const std::wstring text = raw ? std::wstring(raw, raw + field.Len()) : std::wstring();
    return qlm::Trim(text);
}

// The leading decimal integer of a field, `empty` when the field is empty.
std::wstring IntegerText(const CDbfField& field, const wchar_t* empty)
{
    const std::wstring text = RawText(field);
    return text.empty() ? std::wstring(empty) : qlm::FormatText(L"%d", qlm::TextToInt(text));
}

// Counts as found only when the record reached holds exactly this key, so landing on a longer or
// neighbouring reference is a miss. A key with no ANSI form, or an empty one, is never sought. On
// success the table stands on the record, which the caller's fields then read.
bool Seek(qlm::CDbfTable& table, const CDbfField& reference, const std::wstring& key)
{
    const char* ansi = WideToAnsi(key.c_str());
    return ansi && *ansi && table.Seek(ansi) == qlm::dbf::kSuccess && RawText(reference) == key;
}

} // namespace

// The destructor undoes this wait cursor, and copying is deleted in the class, so the two calls
// stay paired.
CPartNumLink::CPartNumLink()
{
    if (CDesignApp* app = CDesignApp::Get())
        app->SetWaitCursor(true);
}

CPartNumLink::~CPartNumLink()
{
    if (CDesignApp* app = CDesignApp::Get())
        app->SetWaitCursor(false);
    ShowStatus(L"");
}

void CPartNumLink::ShowStatus(const std::wstring& text)
{
    CWinApp* app = AfxGetApp();
    auto* frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    if (!frame || !frame->HasWindow())
        return;
    frame->SetMessageText(text);
    // Paints the bar at once, since the lookup that follows works through its list without
    // returning to the message loop.
    if (CStatusBar* bar = frame->GetMessageBar())
        bar->UpdateWindow();
}

// "C:\T\P.EXE" gives "C:\T" and "\P.EXE" gives "\". A bare name gives an empty text, for which Run
// passes no folder at all.
std::wstring CPartNumLink::ToolFolder(std::wstring_view program)
{
    const std::size_t last = program.find_last_of(L"\\/");
    if (last == std::wstring_view::npos)
        return {};
    if (last == 0)
        return std::wstring(1, program[0]);
    std::wstring folder(program.substr(0, last));
    // "C:\P.EXE" is cut to "C:", which Windows takes as the current folder of that drive; putting
    // the separator back makes it the root "C:\".
    if (folder.back() == L':')
        folder += program[last];
    return folder;
}

int CPartNumLink::ReadSettings()
{
    m_strCatalogue = AfxLoadString(kCatalogueText) + L"-" + LinkSetting(L"CurrentCat", L"0");
    m_strToolFolder = ToolFolder(LinkSetting(L"PARTNUM", L""));
    ShowStatus(L"");
    // The member starts at 1 and is only ever lowered here. Despite its name, 1 lets references
    // with the code through and 0 makes LookUpArticles skip them.
    if (qlm::Trim(LinkSetting(kRestrictedCode, L"")).empty())
        m_bRestricted = 0;
    return 1;
}

std::vector<std::wstring> CPartNumLink::ParseAnswer(std::string_view bytes)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        // A CR LF pair leaves an empty span between its two characters, which is passed over here;
        // this also guarantees that line.front() below has a character to read.
        if (end > start) {
            std::wstring line;
            line.reserve(end - start);
            int separators = 0;
            for (std::size_t i = start; i < end; ++i) {
                // Each byte one character (its 8-bit value).
                const wchar_t c = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
                if (c == L';') {
                    ++separators;
                    line += L'\t';
                } else {
                    line += c;
                }
            }
            // "$A;B;C;D;E" is kept as five tab-separated fields; the same line with three or five
            // semicolons is dropped, as is one without the "$".
            if (separators == 4 && line.front() == L'$')
                lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

int CPartNumLink::Run()
{
    ShowStatus(AfxLoadString(kWorkingText));
    // The setting must name a program that exists: nothing else is started.
    // That file is the one started, by its full path: a name without a
    // folder is the file of the current folder, never one on the PATH.
    std::error_code pathError;
    const std::filesystem::path checked = std::filesystem::absolute(qlm::ToFsPath(LinkSetting(L"PARTNUM", L"PARTNUM.EXE")), pathError);
    const std::wstring program = qlm::FromFsPath(checked);
    if (pathError || !qlm::FileExists(program)) {
        ShowStatus(L"");
        return 0;
    }
    CDesignApp* design = CDesignApp::Get();
    std::wstring folder = design ? design->GetDataDir() : std::wstring();
    if (folder.empty() || !std::filesystem::is_directory(std::filesystem::path(folder)))
        folder = std::filesystem::temp_directory_path().wstring();
    try {
        // The temporary file exists before the program starts, because its path is the last
        // argument. It is closed so that the program can write to it, and the object stays alive
        // until the answer has been read.
        CTmpFile answer(folder);
        answer.Close();
        CWinApp* app = AfxGetApp();
        const std::wstring exeName = app ? app->m_strExeName : std::wstring(L"quillmar");
        const std::vector<std::wstring> arguments{m_strCatalogue, L"PARTNUM", exeName, answer.GetTempPath()};
        int localRunning = 0;
        CQuillmarApp* quillmar = CQuillmarApp::Get();
        // RunAndWait takes the running flag by reference: the application's own where there is
        // one, so that the rest of the program can see it, otherwise a local.
        int& running = quillmar ? quillmar->m_bChildRunning : localRunning;
        const std::wstring* toolFolder = m_strToolFolder.empty() ? nullptr : &m_strToolFolder;
        if (RunAndWait(running, &program, &arguments, toolFolder) != 0) {
            ShowStatus(L"");
            return 0;
        }
        std::ifstream in(std::filesystem::path(answer.GetTempPath()), std::ios::binary);
        if (!in) {
            ShowStatus(L"");
            return 0;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<std::wstring> lines = ParseAnswer(bytes);
        // Reached only after a zero result and a readable file. An answer without a valid line
        // still returns 1, with an empty queue.
        m_lines.assign(lines.begin(), lines.end());
    } catch (...) {
        // No answer file could be made: nothing was started.
        ShowStatus(L"");
        return 0;
    }
    ShowStatus(L"");
    return 1;
}

// Works on the text to avoid floating-point rounding: "12.345" becomes "12.34500", then "12" and
// "34", so 1234, with further decimals cut off. The text should come trimmed, as RawText delivers
// it, because reading stops at the first character that is not a digit.
long long CPartNumLink::PriceOf(std::wstring_view text)
{
    std::wstring value = std::wstring(text) + L"00";
    std::size_t separator = value.find(L'.');
    if (separator == std::wstring::npos)
        separator = value.find(L',');
    if (separator != std::wstring::npos)
        value = value.substr(0, separator) + value.substr(separator + 1, 2);
    value = qlm::Trim(value);
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == L'-' || value[i] == L'+'))
        negative = value[i++] == L'-';
    long long result = 0;
    for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i)
        if (result < 100000000000000LL)
            result = result * 10 + (value[i] - L'0');
    return negative ? -result : result;
}

// Empty fields go wherever they stand: "a", two tabs, "b" and a final tab give just "a" and "b".
// Whoever builds a line must therefore fill each field whose position matters.
std::vector<std::wstring> CPartNumLink::SplitFields(std::wstring_view line)
{
    std::vector<std::wstring> fields = qlm::Split(line, L'\t');
    std::erase_if(fields, [](const std::wstring& field) { return field.empty(); });
    return fields;
}

int CPartNumLink::LookUpArticles(std::vector<std::wstring>& references)
{
    ShowStatus(AfxLoadString(kWorkingText));
    CDesignApp* app = CDesignApp::Get();
    qlm::CDbfContext* context = app ? app->GetDbfContext() : nullptr;
    qlm::CDbfTable* table =
        context ? OpenTableChecked(*context, qlm::JoinPath(app->GetArticleDir(), L"ARTICLE.DBU")) : nullptr;
    if (!table) {
        ShowStatus(L"");
        return 0;
    }
    table->OpenIndex(qlm::JoinPath(app->GetArticleDir(), L"ARTICLE.CDX"));
    table->TagSelect(table->Tag("TAG_REF"));

    const int list = qlm::TextToInt(LinkSetting(L"CurrentCat", L"1"));
    const std::wstring language = qlm::ToUpper(LinkSetting(L"LANG_DESIGN", L"1"));
    const int designation = language == L"UK" || language == L"2" ? 2 : language == L"OPTION" || language == L"3" ? 3 : 1;
    const std::string priceName = "PRIX_" + std::to_string(list);
    const std::string designName = "DESIGN_" + std::to_string(designation);
    // The fields are bound once and read whichever record the table stands on, so each Seek in the
    // loop changes what all of them return.
    CDbfField reference(table, "REFERENCE");
    CDbfField time(table, "TEMPS");
    CDbfField mass(table, "MASSE");
    CDbfField unitQuantity(table, "QTE_INDIV");
    CDbfField ref2(table, "REF2");
    CDbfField local(table, "LOCAL");
    CDbfField firstPrice(table, "PRIX_1");
    CDbfField price(table, priceName.c_str());
    CDbfField design(table, designName.c_str());
    // A table may lack TC. Reports of unknown field names are off just while that field is bound,
    // then the former setting returns and the error code is cleared; tariff.Exists() decides later
    // whether it is used.
    const bool reports = context->ReportFieldNameErrors();
    context->SetReportFieldNameErrors(false);
    CDbfField tariff(table, "TC");
    context->SetReportFieldNameErrors(reports);
    context->SetErrorCode(0);

    const std::wstring special = AfxLoadString(kSpecialText);
    m_lines.clear();
    // Runs backwards over the list, and q is a reference, so the upper-casing stays in the
    // caller's vector even for references that are not found.
    for (std::size_t n = references.size(); n-- > 0;) {
        std::wstring& q = references[n];
        q = qlm::ToUpper(q);
        std::wstring matched = q;
        bool isSpecial = false;
        if (!Seek(*table, reference, q)) {
            // Second try with a simplified reference. The steps build on each other: "ABCSP_2"
            // loses "_2", then "SP", and is sought as "ABC".
            std::wstring w = q;
            bool changed = false;
            if (const std::size_t cut = w.rfind(L'_'); cut != std::wstring::npos && cut > 0) {
                w.resize(cut);
                changed = true;
            }
            // Keeps eight characters and replaces the rest: "JH012PB4XY" is sought as
            // "JH012PB4---".
            if (w.starts_with(L"JH0") && w.size() > 6 && w[5] == L'P' && w[6] == L'B') {
                w = w.substr(0, 8) + L"---";
                changed = true;
            }
            if (const std::size_t sp = w.find(L"SP"); sp != std::wstring::npos && sp > 0) {
                // Searches from the start after each removal, so a pair formed by the removal goes
                // too: "ASSPP" becomes "ASP", then "A".
                for (std::size_t at; (at = w.find(L"SP")) != std::wstring::npos;)
                    w.erase(at, 2);
                isSpecial = true;
                changed = true;
            }
            // Without a change the same key would just miss again; a reference that still has no
            // record gets no line.
            if (!changed || !Seek(*table, reference, w))
                continue;
            matched = w;
        }
        if (!m_bRestricted && matched.find(kRestrictedCode) != std::wstring::npos)
            continue;

        std::wstring name = RawText(design);
        // A blank stands for a missing text because SplitFields drops empty fields, which would
        // move the later ones forward. REF2 is treated the same way below.
        if (name.empty())
            name = L" ";
        if (isSpecial)
            name += L" " + special;
        // A part reached by removing "SP" carries no price, since the record found belongs to the
        // plain reference.
        const long long cost = isSpecial ? 0 : PriceOf(RawText(price));
        const std::wstring single = IntegerText(unitQuantity, L"1");
        const std::wstring labour = IntegerText(time, L"0");
        const std::wstring weight = IntegerText(mass, L"0");
        std::wstring second = RawText(ref2);
        if (second.empty())
            second = L" ";
        // Everything needed from the article's own record has been copied by now: the Seek below
        // moves the table to the record that TC names. With kind 3 or 8 there, a PRIX_1 of "65.00"
        // reads as 6500 and gives a discount of 3500.
        long long discount = 0;
        if (tariff.Exists()) {
            const std::wstring coefficient = RawText(tariff);
            if (!coefficient.empty() && Seek(*table, reference, coefficient)) {
                const std::wstring kind = RawText(local);
                if (kind == L"3" || kind == L"8")
                    discount = 10000 - PriceOf(RawText(firstPrice));
            }
        }
        // The line carries the reference as asked for, not the simplified one that matched. Field
        // order is fixed: ten fields up to the labour, six zeros, then weight and second
        // reference, closed by a tab.
        std::wstring line = q + L"\t1\t" + name + L"\t" + qlm::FormatText(L"%d", cost) + L"\t1\t" + single + L"\t" +
                            qlm::FormatText(L"%d", discount) + L"\t0\t0\t" + labour;
        for (int i = 0; i < 6; ++i)
            line += L"\t0";
        line += L"\t" + weight + L"\t" + second + L"\t";
        m_lines.push_back(std::move(line));
    }
    context->Close(table);
    ShowStatus(L"");
    return 1;
}

const std::wstring* CPartNumLink::NextLine()
{
    if (m_lines.empty())
        return nullptr;
    // Moved into a member before the pop, so that the returned pointer outlives the queue entry.
    m_strCurrent = std::move(m_lines.front());
    m_lines.pop_front();
    return &m_strCurrent;
}
