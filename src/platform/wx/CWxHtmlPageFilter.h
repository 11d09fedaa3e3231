#pragma once
// Reads the help book's pages as HTML by their name (".htm" or ".html"),
// whatever type the system's MIME data gives those names: on some systems
// ".htm" maps to an XHTML type that the toolkit's HTML window would show as
// plain text, tags and all. The pages are UTF-8; bytes that are not valid
// UTF-8 are read as Latin-1.

#include <wx/html/htmlfilt.h>

class CWxHtmlPageFilter : public wxHtmlFilter {
public:
    // Registers one filter with the toolkit's HTML windows (once per process).
    static void Register();

    bool CanRead(const wxFSFile& file) const override;
    wxString ReadFile(const wxFSFile& file) const override;
};
