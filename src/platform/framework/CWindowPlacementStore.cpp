/*
 * Turns a window placement into text entries of one settings section and back. Write formats
 * rectangles with a fixed labelled pattern, storing a point as a rectangle of zero size; Read
 * formats its fallback the same way, so stored and default values pass through the same scanner.
 * After parsing, Read corrects the show state and positions against the desktop it is given.
 */
#include "platform/framework/CWindowPlacementStore.h"

#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/WindowStyles.h"
#include "platform/profile/CProfileFile.h"

#include <cwctype>

namespace {

// The labels in ScanRect must agree with this pattern: a label changed here alone would stop the
// scan there and leave zeros.
constexpr const wchar_t* kPattern = L"Left %ld, Top %ld, Right %ld, Bottom %ld";

// Reads the four numbers of the pattern as a scanner would: each label must
// match, white space matches any run of white space, and reading stops at
// the first mismatch (the numbers not read keep their values).
void ScanRect(const std::wstring& text, long (&values)[4])
{
    // The comma belongs to the following label because it comes right after the previous number.
    static const wchar_t* const labels[] = {L"Left", L",Top", L",Right", L",Bottom"};
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        for (const wchar_t* label = labels[i]; *label; ++label) {
            // White space is skipped before each label character, so "Left 8 , Top 16" scans like
            // "Left 8, Top 16".
            while (pos < text.size() && std::iswspace(text[pos]))
                ++pos;
            if (pos >= text.size() || text[pos] != *label)
                return;
            ++pos;
        }
        std::size_t used = 0;
        const long value = qlm::ParseLongPrefix(std::wstring_view(text).substr(pos), &used);
        if (used == 0)
            return;
        values[i] = value;
        pos += used;
    }
}

std::wstring RectText(const CRect& rect)
{
    return qlm::FormatText(kPattern, rect.left, rect.top, rect.right, rect.bottom);
}

CRect ReadRect(const qlm::CProfileFile& profile, const std::wstring& section, const wchar_t* key, const CRect& fallback)
{
    // A missing key yields the fallback as text. Text that breaks off keeps zeros for the rest:
    // "Left 5, Top 7" gives (5, 7, 0, 0).
    const std::wstring text = profile.GetString(section, key, RectText(fallback));
    long values[4] = {0, 0, 0, 0};
    ScanRect(text, values);
    return CRect(static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                 static_cast<int>(values[3]));
}

} // namespace

WINDOWPLACEMENT CWindowPlacementStore::Read(const qlm::CProfileFile& profile, const std::wstring& section,
                                            const CRect& desktop)
{
    WINDOWPLACEMENT placement;
    placement.flags = static_cast<UINT>(profile.GetInt(section, L"Flags", 1));
    placement.showCmd = static_cast<UINT>(profile.GetInt(section, L"ShowCmd", 9));
    if (placement.showCmd == SW_MINIMIZE || placement.showCmd == SW_SHOWMINIMIZED)
        placement.showCmd = SW_RESTORE;
    placement.ptMinPosition = ReadRect(profile, section, L"MinPos", CRect()).TopLeft();
    placement.ptMaxPosition = ReadRect(profile, section, L"MaxPos", CRect()).TopLeft();
    placement.rcNormalPosition = ReadRect(profile, section, L"NormalPos", kDefaultNormal);
    // The comparison is strict: with a desktop right edge of 1920, x = 1920 stays and x = 1921
    // resets the whole point.
    for (CPoint* point : {&placement.ptMinPosition, &placement.ptMaxPosition})
        if (point->x > desktop.right || point->y > desktop.bottom)
            *point = CPoint(0, 0);
    if (placement.rcNormalPosition.left > desktop.right || placement.rcNormalPosition.top > desktop.bottom)
        placement.rcNormalPosition = kDefaultNormal;
    return placement;
}

void CWindowPlacementStore::Write(qlm::CProfileFile& profile, const std::wstring& section,
                                  const WINDOWPLACEMENT& placement)
{
    profile.WriteString(section, L"Flags", qlm::FormatText(L"%u", placement.flags));
    profile.WriteString(section, L"ShowCmd", qlm::FormatText(L"%u", placement.showCmd));
    const CPoint minimum = placement.ptMinPosition;
    const CPoint maximum = placement.ptMaxPosition;
    profile.WriteString(section, L"MinPos", RectText(CRect(minimum, minimum)));
    profile.WriteString(section, L"MaxPos", RectText(CRect(maximum, maximum)));
    profile.WriteString(section, L"NormalPos", RectText(placement.rcNormalPosition));
}
