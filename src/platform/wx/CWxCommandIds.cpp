/*
 * Hands out wx ids on first use and remembers each pair in both directions, so that an event's wx
 * id leads back to the program's id.
 */
#include "platform/wx/CWxCommandIds.h"

#include "platform/core/MessageBoxFlags.h"

#include <wx/defs.h>

namespace {

bool UsableAsItIs(UINT id)
{
    return id < 0x7FFF && !(id >= 4999 && id <= 5999);
}

int StandardId(UINT id)
{
    switch (id) {
    case IDOK:
        return wxID_OK;
    case IDCANCEL:
        return wxID_CANCEL;
    case IDYES:
        return wxID_YES;
    case IDNO:
        return wxID_NO;
    default:
        return 0;
    }
}

} // namespace

int CWxCommandIds::ToWx(UINT id)
{
    if (id == 0 || id == 0xFFFF)
        return wxID_ANY;
    if (auto it = m_toWx.find(id); it != m_toWx.end())
        return it->second;
    int wxId = StandardId(id);
    if (wxId == 0 && UsableAsItIs(id) && m_toProgram.count(static_cast<int>(id)) == 0)
        wxId = static_cast<int>(id);
    // A number may be taken by an id that kept its own: if 24576 (0x6000) is in use already, a
    // reserved id such as 5100 gets 24577.
    while (wxId == 0) {
        const int candidate = m_nNext++;
        if (m_toProgram.count(candidate) == 0)
            wxId = candidate;
    }
    m_toWx[id] = wxId;
    m_toProgram[wxId] = id;
    return wxId;
}

UINT CWxCommandIds::ToProgram(int wxId) const
{
    auto it = m_toProgram.find(wxId);
    return it == m_toProgram.end() ? 0 : it->second;
}
