/*
 * Turns a numbered text file into a lookup table and writes its texts over the placeholders inside
 * string, menu and dialog images. Load sets the order: character set and application name first,
 * then ReadFile, then the texts added by the code itself, and PatchAll last. The patchers parse an
 * image, pass its texts through PatchText and hand the rebuilt bytes to WriteBack. m_arrTexts
 * holds the texts in the order they were added, and m_firstText maps a number to its first entry.
 * While m_arrTexts is empty, GetText reads the language file instead.
 */
#include "services/CLanguageMapping.h"

#include "services/CLanguageHost.h"
#include "services/CLanguageMessages.h"
#include "services/CLanguageUi.h"
#include "services/LanguageCharSet.h"
#include "services/TextUtilities.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"
#include "platform/profile/CProfileFile.h"
#include "platform/resources/CDialogTemplate.h"
#include "platform/resources/CMenuTemplate.h"
#include "platform/resources/CResourceRegistry.h"
#include "platform/resources/CStringTableBlock.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr std::wstring_view kPlaceholder = L"MSG_";
constexpr std::wstring_view kDefaultAppName = L"Quillmar";
// The framework's document-type string of the design document.
constexpr std::wstring_view kDocumentType = L"\n\n%APP\n%1 (*.run)\n.run\n%APP.Document\n%APP Document";

// Writes a rebuilt image over the old one and clears what is left. An image
// that would grow is not written: the old one stays as it was.
void WriteBack(std::span<std::uint8_t> image, const std::vector<std::uint8_t>& rebuilt)
{
    // The image is rewritten where it lies, so its size is a hard limit.
    if (rebuilt.size() > image.size())
        return;
    std::fill(std::copy(rebuilt.begin(), rebuilt.end(), image.begin()), image.end(), 0);
}

// The number of a line of the language file; 0 when the line has none.
long LineNumber(std::wstring_view line)
{
    long number = qlm::ParseLongPrefix(line);
    if (number != 0)
        return number;
    // The short forms count from a base: the number after the letters is
    // checked before it is added, whatever its size.
    if (line.starts_with(L"IT")) {
        // "IT5" gives 32129 and "S3" gives 32117. The two ranges, 32125 to 32164 and 32115 to
        // 32124, adjoin without overlapping; an item outside its range gives 0 and the line is
        // skipped.
        const long item = qlm::ParseLongPrefix(line.substr(2));
        return item >= 1 && item <= 40 ? 32124 + item : 0;
    }
    if (line.starts_with(L"S")) {
        const long item = qlm::ParseLongPrefix(line.substr(1));
        return item >= 1 && item <= 10 ? 32114 + item : 0;
    }
    return 0;
}

} // namespace

CLanguageMapping::CLanguageMapping(CLanguageHost& app) : m_pApp(&app) {}

int CLanguageMapping::CharSetFromName(std::wstring_view name)
{
    static const std::pair<std::wstring_view, int> kCharSets[] = {
        {L"LATIN", LanguageCharSet::Ansi},
        {L"EASTEUROPE", LanguageCharSet::EastEurope},
        {L"CYRILLIC", LanguageCharSet::Russian},
        {L"GREEK", LanguageCharSet::Greek},
        {L"TURKISH", LanguageCharSet::Turkish},
        {L"BALTIC", LanguageCharSet::Baltic},
        {L"HEBREW", LanguageCharSet::Hebrew},
        {L"ARABIC", LanguageCharSet::Arabic},
        {L"VIETNAMESE", LanguageCharSet::Vietnamese},
        {L"THAI", LanguageCharSet::Thai},
        {L"KOREAN", LanguageCharSet::Hangeul},
        {L"KOREAN JOHAB", LanguageCharSet::Johab},
        {L"CHINESE", LanguageCharSet::ChineseBig5},
        {L"CHINESE SIMPLIFIED", LanguageCharSet::Gb2312},
        {L"JAPANESE", LanguageCharSet::ShiftJis},
    };
    for (const auto& [chars, charSet] : kCharSets) {
        if (name == chars)
            return charSet;
    }
    // Load takes this value as a sign to leave the current font alone.
    return LanguageCharSet::Default;
}

std::wstring CLanguageMapping::MessageFile(CLanguageHost& app)
{
    return qlm::ResolvePathNoCase(qlm::JoinPath(app.DbfDir(), FileName(app.LanguageId())));
}

std::wstring CLanguageMapping::FileName(std::wstring_view language)
{
    return qlm::FormatText(L"QLM_%03d.TXT", qlm::ParseIntOrZero(language));
}

std::wstring CLanguageMapping::ReadAppName() const
{
    std::wstring name = qlm::Trim(m_pApp->GetSetting(L"Language", L"AppName", std::wstring(kDefaultAppName)));
    if (name.empty())
        return std::wstring(kDefaultAppName);
    // The name is cut at its first blank, so "Quillmar Plus" becomes "Quillmar". Trimming has
    // already removed leading blanks, so the search can start at the second character.
    std::size_t blank = name.find(L' ', 1);
    if (blank != std::wstring::npos)
        name.erase(blank);
    return name;
}

void CLanguageMapping::Load(std::wstring_view language)
{
    m_strLanguage = language;
    // PatchAll works through this pointer, so it is set before either path below reaches it.
    m_hResources = &m_pApp->Resources();
    const std::wstring path = qlm::ResolvePathNoCase(qlm::JoinPath(m_pApp->DbfDir(), FileName(language)));

    const std::wstring chars = qlm::CProfileFile(path).GetString(L"LANG", L"CHARS", L"", 30);
    const int charSet = CharSetFromName(chars);
    if (charSet != LanguageCharSet::Default)
        m_pApp->LanguageUi().CreateCharsetFont(charSet, true);

    // The name is needed before the file is read, because ReadFile puts it in place of "%APP" in
    // the texts.
    const std::wstring appName = ReadAppName();
    m_pApp->SetAppName(appName);

    auto bytes = qlm::FileExists(path) ? qlm::ReadFileBytes(path) : std::nullopt;
    if (!bytes) {
        // Without a language file no text is kept; the placeholders stay,
        // without their padding.
        m_bPlaceholdersOnly = true;
        // The flag keeps PatchText from calling GetText, which with no texts loaded would try the
        // language file again for each placeholder.
        PatchAll();
        m_bPlaceholdersOnly = false;
        return;
    }
    ReadFile(*bytes, appName);

    AddText(L"7575", qlm::FormatText(L"Cat%03d", qlm::ParseIntOrZero(language)));
    AddText(L"17", appName);
    // The parts must already be in the table, so this follows ReadFile. A missing part counts as
    // empty and leaves just the line break.
    AddComposite(L"5093", L"365");
    AddComposite(L"5094", L"366");
    AddComposite(L"5092", L"32023");
    PatchAll();
}

void CLanguageMapping::ReadFile(const std::string& bytes, const std::wstring& appName)
{
    std::wstring content;
    if (qlm::HasUtf16Bom(bytes)) {
        content = qlm::DecodeUtf16LE(bytes, true);
    } else {
        // Each byte becomes the character of the same code.
        content.reserve(bytes.size());
        // The step through unsigned char keeps bytes above 127 positive: 0xE9 becomes U+00E9, not
        // a negative value widened.
        for (char c : bytes)
            content.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    for (std::wstring line : qlm::Split(content, L'\n')) {
        while (!line.empty() && (line.back() == L'\r' || line.back() == L'\n'))
            line.pop_back();
        const std::size_t equals = line.find(L'=');
        // Skips lines with no '=', with nothing before it or with nothing after it.
        if (equals == std::wstring::npos || equals == 0 || equals + 1 == line.size())
            continue;
        const long number = LineNumber(line);
        if (number <= 0)
            continue;
        std::wstring text = line.substr(equals + 1);
        if (number == 18) {
            // The file's text is merged into the document-type string before the "%APP"
            // replacement below, which has to reach the marks of that string as well.
            std::wstring type(kDocumentType);
            CLanguageUi::FormatMessageS(type, text);
            text = std::move(type);
        } else if (number == 8056 || number == 8057) {
            // The first occurrence of each numbered mark becomes an unsigned format field: "%1 /
            // %2" turns into "%u / %u".
            for (const wchar_t* mark : {L"%1", L"%2", L"%3"}) {
                std::size_t at = text.find(mark);
                if (at != std::wstring::npos)
                    text.replace(at, 2, L"%u");
            }
        }
        qlm::ReplaceAll(text, L"%APP", appName);
        // A text ends at a NUL character: patched into a menu or dialog
        // template it would end the text there and break the template.
        text.resize(std::min(text.find(L'\0'), text.size()));
        if (text.empty())
            continue;
        AddText(qlm::FormatInt(number), std::move(text));
    }
}

void CLanguageMapping::AddComposite(const wchar_t* number, const wchar_t* part)
{
    const std::wstring text = GetText(part).value_or(L"");
    AddText(number, text + L"\n" + text);
}

void CLanguageMapping::AddText(std::wstring number, std::wstring text)
{
    // A number given twice keeps its first text.
    m_firstText.try_emplace(qlm::ParseLongPrefix(number), m_arrTexts.size());
    // The index recorded above is the size before this append, so the two statements must stay in
    // this order. A repeated number is still appended and shows up in Texts(), but look-ups do not
    // reach it.
    m_arrTexts.emplace_back(std::move(number), std::move(text));
}

std::optional<std::wstring> CLanguageMapping::GetText(std::wstring_view number) const
{
    const long wanted = qlm::ParseLongPrefix(number);
    std::wstring text;
    if (!m_arrTexts.empty()) {
        if (const auto it = m_firstText.find(wanted); it != m_firstText.end())
            text = m_arrTexts[it->second].m_strText;
        // The limit counts UTF-16 units, not wchar_t elements, which may differ where wchar_t is
        // wider.
        text = qlm::LeftUtf16(text, kMaxTextLength);
    } else {
        text = MessageText(CLanguageMessages(MessageFile(*m_pApp)), number);
    }
    if (text.empty())
        return std::nullopt;
    return text;
}

std::wstring CLanguageMapping::MessageText(const CLanguageMessages& messages, std::wstring_view number)
{
    const std::wstring text = messages.Find(qlm::ParseLongPrefix(number), kMaxTextLength + 1);
    return std::wstring(qlm::LeftUtf16(text, kMaxTextLength));
}

std::wstring CLanguageMapping::PatchText(const std::wstring& text, bool stringTable) const
{
    if (!text.starts_with(kPlaceholder))
        return text;
    std::wstring result;
    std::optional<std::wstring> found;
    // An empty result here, whether from the flag or a missing text, leads to the branch that
    // keeps the placeholder.
    if (!m_bPlaceholdersOnly)
        found = GetText(std::wstring_view(text).substr(kPlaceholder.size()));
    if (found) {
        result = std::move(*found);
        // The '&' marks go before the cut, so they take no room from the visible text.
        if (stringTable)
            std::erase(result, L'&');
        // The placeholder's padding sets the room: "MSG_00018" with 5 blanks allows 14 units.
        // Escapes are decoded after the cut, so they count at their written length.
        result = qlm::LeftUtf16(result, qlm::Utf16Length(text));
    } else {
        result = text;
        TrimChar(result, L' ');
    }
    UnescapeText(result);
    return result;
}

void CLanguageMapping::PatchStrings(std::span<std::uint8_t> image) const
{
    auto block = CStringTableBlock::Parse(image);
    if (!block)
        return;
    for (auto& text : block->strings) {
        // Strings that begin with "CS" are emptied rather than translated, even when there is no
        // language file.
        if (text.starts_with(L"CS"))
            text.clear();
        else if (!text.empty())
            text = PatchText(text, true);
    }
    WriteBack(image, block->Build());
}

namespace {

template <typename Patch>
void PatchMenuItems(std::vector<CMenuItemTemplate>& items, const Patch& patch)
{
    for (auto& item : items) {
        // Submenus are nested in their parent item, so the recursion reaches texts at any depth.
        item.text = patch(item.text);
        PatchMenuItems(item.items, patch);
    }
}

} // namespace

void CLanguageMapping::PatchMenu(std::span<std::uint8_t> image) const
{
    auto menu = CMenuTemplate::Parse(image);
    if (!menu)
        return;
    PatchMenuItems(menu->items, [this](const std::wstring& text) { return PatchText(text, false); });
    WriteBack(image, menu->Build());
}

void CLanguageMapping::PatchDialog(std::span<std::uint8_t> image) const
{
    auto dialog = CDialogTemplate::Parse(image);
    if (!dialog)
        return;
    dialog->caption = PatchText(dialog->caption, false);
    for (auto& item : dialog->items) {
        // An ordinal refers to a resource by number and holds no text to translate.
        if (!item.text.IsOrdinal())
            item.text = CNameOrOrdinal(PatchText(item.text.Text(), false));
    }
    WriteBack(image, dialog->Build());
}

void CLanguageMapping::PatchAll()
{
    struct Patcher {
        ResourceType type;
        void (CLanguageMapping::*patch)(std::span<std::uint8_t>) const;
    };
    const Patcher patchers[] = {
        {ResourceType::String, &CLanguageMapping::PatchStrings},
        {ResourceType::Menu, &CLanguageMapping::PatchMenu},
        {ResourceType::Dialog, &CLanguageMapping::PatchDialog},
    };
    for (const Patcher& patcher : patchers) {
        for (const CNameOrOrdinal& name : m_hResources->EnumNames(patcher.type)) {
            // The lock is taken anew for each image and covers both finding and rewriting it, so
            // code that takes the same mutex does not see a half-written image.
            std::lock_guard lock(m_hResources->Mutex());
            (this->*patcher.patch)(m_hResources->FindImage(patcher.type, name));
        }
    }
}
