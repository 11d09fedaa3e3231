/*
 * Builds the file name proposed for an export and tests whether a chosen path still begins with
 * the document's own path. ProposedName inserts the subject as given, so a subject with characters
 * a file name cannot hold has to pass through FileNameText first.
 */
#include "document/ViewExportNames.h"

#include "platform/base/TextUtil.h"

#include <array>

namespace view_export {

namespace {

constexpr std::array<const wchar_t*, 6> kFaceSuffixes = {L"top", L"btm", L"lft", L"rgt", L"frt", L"bck"};

// Only the text is lowered, so `end` must be given in lower case. The size test comes first
// because the subtraction would wrap for a shorter text.
bool EndsWithNoCase(const std::wstring& text, std::wstring_view end)
{
    return text.size() >= end.size() && qlm::ToLower(std::wstring_view(text).substr(text.size() - end.size())) == end;
}

} // namespace

std::wstring FileNameText(std::wstring text)
{
    for (wchar_t& c : text)
        if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
            c = L'_';
    return text;
}

std::wstring ProposedName(const std::wstring& title, const std::wstring& subject, int preset, bool drawing)
{
    std::wstring name = EndsWithNoCase(title, L".run") ? title.substr(0, title.size() - 4) : title;
    name += L" - " + subject;
    if (drawing)
        return name + L".dxf";
    // Preset 8 gives index 0, "top", and 13 gives index 5, "bck". The 3d views count from one, so
    // preset 2 gives " - 3d3".
    if (preset >= 8 && preset <= 13)
        name += std::wstring(L" - ") + kFaceSuffixes[static_cast<std::size_t>(preset - 8)];
    else if (preset >= 0 && preset <= 3)
        name += L" - 3d" + std::to_wstring(preset + 1);
    return name;
}

std::wstring WithoutExtension(const std::wstring& path)
{
    const std::size_t dot = path.rfind(L'.');
    const std::size_t slash = path.find_last_of(L"/\\");
    // A dot before the last slash belongs to a folder: "/a.b/c" stays whole, while "/a.b/c.run"
    // becomes "/a.b/c".
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
        return path.substr(0, dot);
    return path;
}

bool FollowsDocumentName(const std::wstring& documentPath, const std::wstring& chosen)
{
    if (documentPath.empty())
        return false;
    const std::wstring stem = qlm::ToUpper(WithoutExtension(documentPath));
    const std::wstring upper = qlm::ToUpper(chosen);
    if (upper.compare(0, stem.size(), stem) != 0)
        return false;
    // For the document "/d/Plan.run", "/d/plan - top.png" leaves "- top" and is accepted;
    // "/d/plan2.png" leaves "2" and is not.
    const std::wstring rest = qlm::Trim(WithoutExtension(chosen.substr(stem.size())));
    return rest.empty() || rest.front() == L'-';
}

} // namespace view_export
