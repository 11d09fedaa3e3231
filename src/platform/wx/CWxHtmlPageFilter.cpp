/*
 * Gives wx's HTML windows the text of pages that it recognises by the ending of their location.
 * Register hands over one filter; the toolkit then asks CanRead about a file and calls ReadFile
 * when the answer is yes.
 */
#include "platform/wx/CWxHtmlPageFilter.h"

#include <wx/filesys.h>
#include <wx/html/htmlwin.h>
#include <wx/stream.h>

#include <string>

void CWxHtmlPageFilter::Register()
{
    // The toolkit owns the filters it is given and keeps them to its end.
    static const bool registered = (wxHtmlWindow::AddFilter(new CWxHtmlPageFilter), true);
    (void)registered;
}

bool CWxHtmlPageFilter::CanRead(const wxFSFile& file) const
{
    wxString location = file.GetLocation().Lower();
    // The search runs from the end, and the anchor must go before the ending is tested:
    // "Page.HTM#Top" is compared as "page.htm".
    const int anchor = location.Find(L'#', true);
    if (anchor != wxNOT_FOUND)
        location.Truncate(static_cast<size_t>(anchor));
    return location.EndsWith(L".htm") || location.EndsWith(L".html");
}

wxString CWxHtmlPageFilter::ReadFile(const wxFSFile& file) const
{
    wxInputStream* in = file.GetStream();
    if (!in)
        return {};
    std::string bytes;
    char buffer[4096];
    while (in->CanRead()) {
        in->Read(buffer, sizeof buffer);
        const size_t count = in->LastRead();
        if (count == 0)
            break;
        bytes.append(buffer, count);
    }
    // FromUTF8 gives an empty string for invalid input, so empty text from a page that has bytes
    // means the decoding failed. Latin-1 has a character for each byte value and serves as the
    // fallback.
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}
