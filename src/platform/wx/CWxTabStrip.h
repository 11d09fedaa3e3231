#pragma once
// The notebook under a tab strip. GTK's notebook always marks one page as
// the current one, while the program's strip may have none chosen: the
// strip then draws its current tab as it draws the others, so that no tab
// looks chosen.

#include <wx/notebook.h>

class CWxTabStrip : public wxNotebook {
public:
    CWxTabStrip(wxWindow* parent, int wxId, long style);
    ~CWxTabStrip() override;
    CWxTabStrip(const CWxTabStrip&) = delete;
    CWxTabStrip& operator=(const CWxTabStrip&) = delete;

    // Whether the current tab looks chosen.
    void MarkCurrent(bool mark);
    bool IsCurrentMarked() const { return m_bMarked; }

private:
    // The toolkit's style sheet for this strip, when the toolkit offers one.
    GtkCssProvider* m_pStyle = nullptr;
    bool m_bMarked = true;
};
