// The dimension parameters of a made-to-measure reference, normalised.

#include "runs/CSplitEngine.h"

#include <algorithm>
#include <vector>

namespace {

// Whether the "," at `comma` starts a named parameter ("h=5") rather than a
// bare value.
bool NamedAfter(const std::wstring& text, std::size_t comma)
{
    // Any character above '9' counts as a name: ",h=5" is named, ",500" is not.
    return (comma + 1 < text.size() && text[comma + 1] > L'9') || (comma + 2 < text.size() && text[comma + 2] == L'=');
}

bool DigitAfter(const std::wstring& text, std::size_t comma)
{
    return comma + 1 < text.size() && text[comma + 1] >= L'0' && text[comma + 1] <= L'9';
}

// The end of the bare value list that starts at `from`.
std::size_t ListEnd(const std::wstring& text, std::size_t from)
{
    for (std::size_t comma = text.find(L',', from); comma != std::wstring::npos; comma = text.find(L',', comma + 1))
        if (NamedAfter(text, comma))
            return comma;
    return text.size();
}

// A value ends at a comma or a blank, so text after a blank stays out of it.
std::size_t ValueEnd(const std::wstring& text, std::size_t from)
{
    const std::size_t end = text.find_first_of(L", ", from);
    return end == std::wstring::npos ? text.size() : end;
}

} // namespace

// "x=100,200,300" becomes "a=100,b=200,c=300". In the R form it becomes "x=100,y=300,z=200", the
// last two values having changed places.
void CSplitEngine::FormatDims(std::wstring& reference, int merge, const std::wstring& letter)
{
    const std::size_t at = reference.find(L"x=");
    if (at == std::wstring::npos)
        return;
    const bool rForm = (reference.size() > 1 && reference[1] == L'R') || letter == L"R";
    const std::size_t comma = reference.find(L',', at);
    // A single bare value takes "l" for its name, or keeps "x" in the R form.
    if (comma == std::wstring::npos || NamedAfter(reference, comma)) {
        if (!rForm)
            reference[at] = L'l';
        return;
    }

    std::size_t end = ListEnd(reference, at + 2);
    // Reverses the bare values and leaves named ones in place: "x=100,200,300,h=5" becomes
    // "x=300,200,100,h=5" before the letters are given out.
    if (merge != 0) {
        std::vector<std::wstring> values;
        std::size_t start = at + 2;
        for (;;) {
            const std::size_t next = reference.find(L',', start);
            if (next == std::wstring::npos || next >= end) {
                values.push_back(reference.substr(start, end - start));
                break;
            }
            values.push_back(reference.substr(start, next - start));
            start = next + 1;
        }
        std::reverse(values.begin(), values.end());
        std::wstring joined;
        for (const std::wstring& value : values)
            joined += (joined.empty() ? L"" : L",") + value;
        reference.replace(at + 2, end - (at + 2), joined);
        end = at + 2 + joined.size();
    }

    if (!rForm)
        reference[at] = L'a';
    // Letters for the values after the first; a fifth bare value would stay unnamed.
    const wchar_t letters[3] = {rForm ? L'y' : L'b', rForm ? L'z' : L'c', rForm ? static_cast<wchar_t>(L'z' + 1) : L'd'};
    int named = 0;
    for (std::size_t pos = reference.find(L',', at + 2); pos != std::wstring::npos && named < 3;
         pos = reference.find(L',', pos + 1)) {
        if (NamedAfter(reference, pos))
            break;
        // A comma followed by neither a name nor a digit stays as it is and uses up no letter.
        if (!DigitAfter(reference, pos))
            continue;
        reference.replace(pos, 1, std::wstring{L',', letters[named], L'='});
        ++named;
        // One character became three; this moves to the inserted "=", so the next search starts in
        // the value.
        pos += 2;
    }
    if (rForm && named == 2) {
        const std::size_t y = reference.find(L",y=", at);
        const std::size_t z = reference.find(L",z=", at);
        if (y != std::wstring::npos && z != std::wstring::npos && y < z) {
            const std::wstring yValue = reference.substr(y + 3, ValueEnd(reference, y + 3) - (y + 3));
            // Both values are copied before either is overwritten. The later one is replaced
            // first, so that y's offset stays valid when the lengths differ.
            const std::wstring zValue = reference.substr(z + 3, ValueEnd(reference, z + 3) - (z + 3));
            reference.replace(z + 3, zValue.size(), yValue);
            reference.replace(y + 3, yValue.size(), zValue);
        }
    }
}
