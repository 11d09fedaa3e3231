/*
 * Drives a wxTreeCtrl for a CTreeCtrl, passing items across as HTREEITEM handles that are the
 * toolkit's own item pointers. The constructor adds a hidden root and hooks the events. What the
 * user selects, opens or closes is vetoed and handed through the host to the CTreeCtrl, while
 * changes made through this peer's methods run inside Quietly, whose flag lets the same events
 * pass. Once the widget is gone, the methods answer with null, zero, false or an empty value. A
 * tree that paints itself draws into a back buffer, which is then copied to the screen.
 */
#include "platform/wx/CWxTreePeer.h"

#include "platform/framework/CTreeCtrl.h"
#include "platform/framework/ControlNotify.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowSurface.h"

#include <wx/dcclient.h>
#include <wx/treectrl.h>

namespace {

// The toolkit owns an item's data object and deletes it with the item, so the program's plain
// number travels in this wrapper.
class CItemData : public wxTreeItemData {
public:
    explicit CItemData(DWORD_PTR data) : m_data(data) {}
    DWORD_PTR m_data;
};

} // namespace

wxWindow* CWxTreePeer::Make(wxWindow* parent, int wxId, DWORD style)
{
    long flags = wxTR_HIDE_ROOT | wxTR_SINGLE;
    flags |= (style & TVS_HASBUTTONS) ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS;
    if (style & TVS_LINESATROOT)
        flags |= wxTR_LINES_AT_ROOT;
    // The toolkit's flag is the reverse of the style: lines are drawn unless it is told not to.
    if (!(style & TVS_HASLINES))
        flags |= wxTR_NO_LINES;
    if (style & TVS_EDITLABELS)
        flags |= wxTR_EDIT_LABELS;
    if (style & TVS_FULLROWSELECT)
        flags |= wxTR_FULL_ROW_HIGHLIGHT;
    return new wxTreeCtrl(parent, wxId, wxDefaultPosition, wxDefaultSize, flags);
}

CWxTreePeer::CWxTreePeer(CWxHost& host, CWnd& wnd, wxWindow* window)
    : CWxWindowPeer(host, wnd, window), m_pTree(static_cast<wxTreeCtrl*>(window))
{
    // The root has to exist before the first insertion, since Id() turns both TVI_ROOT and null
    // into it.
    m_root = m_pTree->AddRoot(wxEmptyString);
    ForwardFocus(window);
    On(window, wxEVT_TREE_SEL_CHANGING, [this](wxTreeEvent& event) {
        if (m_bQuiet)
            return;
        event.Veto();
        // The handle is taken out now because the event does not outlive this handler; the
        // deferred call captures nothing else, neither the event nor this peer.
        const HTREEITEM item = Handle(event.GetItem());
        Host().Defer(Wnd(), [item](CWnd& wnd) {
            if (auto* tree = dynamic_cast<CTreeCtrl*>(&wnd))
                tree->UserSelect(item, TVC_BYMOUSE);
        });
    });
    // Builds the handler for both directions; only the code differs. As with selection, the veto
    // leaves the item as it was, and a quiet change passes untouched.
    const auto expanding = [this](UINT code) {
        return [this, code](wxTreeEvent& event) {
            if (m_bQuiet)
                return;
            event.Veto();
            const HTREEITEM item = Handle(event.GetItem());
            Host().Defer(Wnd(), [item, code](CWnd& wnd) {
                if (auto* tree = dynamic_cast<CTreeCtrl*>(&wnd))
                    tree->UserExpand(item, code);
            });
        };
    };
    On(window, wxEVT_TREE_ITEM_EXPANDING, expanding(TVE_EXPAND));
    On(window, wxEVT_TREE_ITEM_COLLAPSING, expanding(TVE_COLLAPSE));
    const auto notify = [this](int code) {
        return [this, code](wxTreeEvent& event) {
            // Skipping lets the toolkit go on with its own handling after the parent has been
            // notified.
            event.Skip();
            NMHDR header;
            header.code = code;
            AfxSendNotify(Wnd(), header);
        };
    };
    On(window, wxEVT_TREE_ITEM_ACTIVATED, notify(NM_DBLCLK));
    On(window, wxEVT_TREE_ITEM_RIGHT_CLICK, notify(NM_RCLICK));
    // A tree the program paints draws and takes its clicks itself; the
    // toolkit still scrolls it and handles its keys.
    On(window, wxEVT_PAINT, [this](wxPaintEvent& event) {
        if (PaintedByProgram())
            PaintByProgram();
        else
            event.Skip();
    });
    // For a self-painted tree the event is not skipped, so the toolkit's own double-click handling
    // does not run on top of the program's.
    On(window, wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        if (!PaintedByProgram()) {
            event.Skip();
            return;
        }
        Wnd().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(event.GetX(), event.GetY()));
    });
    On(window, wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (PaintedByProgram()) {
            // The program may destroy the window while handling the click. The reference tells,
            // and then neither this peer nor its window may be touched again.
            const CWndRef self = Wnd().GetRef();
            // The toolkit does not see this click, so the focus it would have set is set here.
            m_pTree->SetFocus();
            Wnd().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(event.GetX(), event.GetY()));
            if (!self.Get())
                return;
        } else {
            event.Skip();
        }
        // Both kinds of tree report the click. For a toolkit-painted one this comes before the
        // toolkit acts on it, as Skip() only marks the event to be passed on afterwards.
        NMHDR header;
        header.code = NM_CLICK;
        AfxSendNotify(Wnd(), header);
    });
}

HTREEITEM CWxTreePeer::Handle(const wxTreeItemId& id)
{
    return id.IsOk() ? reinterpret_cast<HTREEITEM>(id.GetID()) : nullptr;
}

// Null means the hidden root here, which suits insertion and walking. Methods that change or
// describe one item therefore refuse null first: DeleteItem(nullptr) would otherwise remove the
// root itself.
wxTreeItemId CWxTreePeer::Id(HTREEITEM item) const
{
    if (item == TVI_ROOT || item == nullptr)
        return m_root;
    return wxTreeItemId(reinterpret_cast<void*>(item));
}

HTREEITEM CWxTreePeer::InsertItem(const std::wstring& text, int image, int selectedImage, HTREEITEM parent,
                                  HTREEITEM after)
{
    if (!GetWxWindow())
        return nullptr;
    const wxTreeItemId parentId = Id(parent);
    const wxString label(text);
    return Quietly([&] {
        wxTreeItemId id;
        if (after == TVI_FIRST) {
            id = m_pTree->InsertItem(parentId, 0, label, image, selectedImage);
        } else if (after == TVI_SORT) {
            // Counts the children up to the first whose text is greater, which presumes they are
            // sorted already. With "a" and "c" present, "b" stops at "c" and goes in at position
            // 1; a second "c" passes both and goes in at 2, so equal labels keep their order of
            // insertion. The comparison is case-sensitive.
            std::size_t position = 0;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = m_pTree->GetFirstChild(parentId, cookie); child.IsOk();
                 child = m_pTree->GetNextChild(parentId, cookie), ++position)
                if (label < m_pTree->GetItemText(child))
                    break;
            id = m_pTree->InsertItem(parentId, position, label, image, selectedImage);
        } else if (after == TVI_LAST || after == nullptr) {
            id = m_pTree->AppendItem(parentId, label, image, selectedImage);
        } else {
            // Any other value is the handle of a sibling, and the new item goes right behind it.
            id = m_pTree->InsertItem(parentId, Id(after), label, image, selectedImage);
        }
        return Handle(id);
    });
}

bool CWxTreePeer::DeleteItem(HTREEITEM item)
{
    if (!GetWxWindow() || !item)
        return false;
    // Deleting can move the selection, and the events of that must not be taken for the user's.
    return Quietly([&] {
        m_pTree->Delete(Id(item));
        return true;
    });
}

void CWxTreePeer::DeleteAllItems()
{
    if (GetWxWindow())
        Quietly([&] {
            // Only the children go: m_root is kept for the peer's life and must stay valid for
            // later insertions. The lambda returns a value because Quietly stores its result.
            m_pTree->DeleteChildren(m_root);
            return true;
        });
}

unsigned CWxTreePeer::GetCount() const
{
    return GetWxWindow() ? static_cast<unsigned>(m_pTree->GetCount()) : 0;
}

HTREEITEM CWxTreePeer::GetRootItem() const
{
    // The first top-level item, not the hidden root, which the program is not meant to see.
    return GetChildItem(TVI_ROOT);
}

HTREEITEM CWxTreePeer::GetParentItem(HTREEITEM item) const
{
    if (!GetWxWindow())
        return nullptr;
    const wxTreeItemId parent = m_pTree->GetItemParent(Id(item));
    // A top-level item has the hidden root as its parent; the program gets null, as for an item
    // without one.
    return parent == m_root ? nullptr : Handle(parent);
}

HTREEITEM CWxTreePeer::GetChildItem(HTREEITEM item) const
{
    if (!GetWxWindow())
        return nullptr;
    wxTreeItemIdValue cookie;
    return Handle(m_pTree->GetFirstChild(Id(item), cookie));
}

HTREEITEM CWxTreePeer::GetNextSiblingItem(HTREEITEM item) const
{
    return GetWxWindow() ? Handle(m_pTree->GetNextSibling(Id(item))) : nullptr;
}

HTREEITEM CWxTreePeer::GetPrevSiblingItem(HTREEITEM item) const
{
    return GetWxWindow() ? Handle(m_pTree->GetPrevSibling(Id(item))) : nullptr;
}

HTREEITEM CWxTreePeer::GetSelectedItem() const
{
    return GetWxWindow() ? Handle(m_pTree->GetSelection()) : nullptr;
}

bool CWxTreePeer::SelectItem(HTREEITEM item)
{
    if (!GetWxWindow())
        return false;
    // Without the quiet flag the selection handler would veto this very change. A null item clears
    // the selection.
    return Quietly([&] {
        if (item)
            m_pTree->SelectItem(Id(item));
        else
            m_pTree->Unselect();
        return true;
    });
}

bool CWxTreePeer::Expand(HTREEITEM item, UINT code)
{
    if (!GetWxWindow() || !item)
        return false;
    return Quietly([&] {
        const wxTreeItemId id = Id(item);
        // A toggle opens a closed item and falls through to Collapse for an open one, as does
        // every code other than TVE_EXPAND.
        if (code == TVE_EXPAND || (code == TVE_TOGGLE && !m_pTree->IsExpanded(id)))
            m_pTree->Expand(id);
        else
            m_pTree->Collapse(id);
        return true;
    });
}

UINT CWxTreePeer::GetItemState(HTREEITEM item, UINT mask) const
{
    if (!GetWxWindow() || !item)
        return 0;
    const wxTreeItemId id = Id(item);
    UINT state = 0;
    if (m_pTree->IsExpanded(id))
        state |= TVIS_EXPANDED;
    if (m_pTree->IsBold(id))
        state |= TVIS_BOLD;
    if (m_pTree->IsSelected(id))
        state |= TVIS_SELECTED;
    // A bold, expanded item asked with only TVIS_BOLD in the mask answers TVIS_BOLD alone.
    return state & mask;
}

// Only the bold and expanded bits are applied, each just when the mask names it; a selected bit is
// ignored. Expand() sets the quiet flag itself.
void CWxTreePeer::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    if (!GetWxWindow() || !item)
        return;
    if (mask & TVIS_BOLD)
        m_pTree->SetItemBold(Id(item), (state & TVIS_BOLD) != 0);
    if (mask & TVIS_EXPANDED)
        Expand(item, (state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
}

std::wstring CWxTreePeer::GetItemText(HTREEITEM item) const
{
    return GetWxWindow() && item ? m_pTree->GetItemText(Id(item)).ToStdWstring() : std::wstring();
}

bool CWxTreePeer::SetItemText(HTREEITEM item, const std::wstring& text)
{
    if (!GetWxWindow() || !item)
        return false;
    m_pTree->SetItemText(Id(item), wxString(text));
    return true;
}

DWORD_PTR CWxTreePeer::GetItemData(HTREEITEM item) const
{
    if (!GetWxWindow() || !item)
        return 0;
    auto* data = dynamic_cast<CItemData*>(m_pTree->GetItemData(Id(item)));
    // Zero stands both for a stored zero and for an item that was never given data.
    return data ? data->m_data : 0;
}

bool CWxTreePeer::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    if (!GetWxWindow() || !item)
        return false;
    // The tree keeps the item's data object: a new value goes into the one
    // the item has.
    if (auto* own = dynamic_cast<CItemData*>(m_pTree->GetItemData(Id(item))))
        own->m_data = data;
    else
        m_pTree->SetItemData(Id(item), new CItemData(data));
    return true;
}

bool CWxTreePeer::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (!GetWxWindow() || !item)
        return false;
    image = m_pTree->GetItemImage(Id(item), wxTreeItemIcon_Normal);
    selectedImage = m_pTree->GetItemImage(Id(item), wxTreeItemIcon_Selected);
    return true;
}

bool CWxTreePeer::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    if (!GetWxWindow() || !item)
        return false;
    m_pTree->SetItemImage(Id(item), image, wxTreeItemIcon_Normal);
    m_pTree->SetItemImage(Id(item), selectedImage, wxTreeItemIcon_Selected);
    return true;
}

void CWxTreePeer::EnsureVisible(HTREEITEM item)
{
    if (GetWxWindow() && item)
        Quietly([&] {
            m_pTree->EnsureVisible(Id(item));
            return true;
        });
}

CRect CWxTreePeer::GetItemRect(HTREEITEM item) const
{
    wxRect rect;
    // The toolkit gives no rectangle for an item that is not currently visible, and the result is
    // then empty.
    if (!GetWxWindow() || !item || !m_pTree->GetBoundingRect(Id(item), rect))
        return CRect();
    // CRect holds edges, not a size: x 10, y 20, width 100, height 16 becomes (10, 20, 110, 36).
    return CRect(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

HTREEITEM CWxTreePeer::HitTest(CPoint point) const
{
    if (!GetWxWindow())
        return nullptr;
    int flags = 0;
    const wxTreeItemId id = m_pTree->HitTest(wxPoint(point.x, point.y), flags);
    // A hit counts anywhere on the item's row, including its indent, its button and the space to
    // its right; elsewhere the answer is null.
    return (flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMINDENT |
                     wxTREE_HITTEST_ONITEMRIGHT | wxTREE_HITTEST_ONITEMBUTTON))
               ? Handle(id)
               : nullptr;
}

// Asked anew at each event, so the answer follows the CTreeCtrl's current state.
bool CWxTreePeer::PaintedByProgram() const
{
    const auto* tree = dynamic_cast<const CTreeCtrl*>(&Wnd());
    return tree && tree->PaintsItself();
}

void CWxTreePeer::PaintByProgram()
{
    // A paint handler must create this even if it draws nothing, or the area stays invalid and
    // paint events keep coming.
    wxPaintDC screen(m_pTree);
    if (!m_pOwnerSurface)
        m_pOwnerSurface = std::make_unique<CWxWindowSurface>(*m_pTree);
    // The toolkit moves and opens items without asking: every paint draws.
    m_pOwnerSurface->Invalidate();
    // Handling WM_PAINT may destroy the window and this peer with it, so the reference is tested
    // before the member is read.
    const CWndRef self = Wnd().GetRef();
    Wnd().SendMessage(WM_PAINT);
    if (!self.Get() || !m_pOwnerSurface)
        return;
    m_pOwnerSurface->MarkPainted();
    m_pOwnerSurface->Present(screen);
}

// Null also for a self-painted tree until its first paint, which creates the buffer.
CWindowSurface* CWxTreePeer::GetSurface()
{
    return PaintedByProgram() ? m_pOwnerSurface.get() : nullptr;
}

CRect CWxTreePeer::GetItemTextRect(HTREEITEM item) const
{
    wxRect rect;
    // The last argument narrows the rectangle to the item's label, unlike in GetItemRect().
    if (!GetWxWindow() || !item || !m_pTree->GetBoundingRect(Id(item), rect, true))
        return CRect();
    return CRect(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

int CWxTreePeer::GetIndent() const
{
    // Without a widget a fixed 19 is returned rather than zero.
    return GetWxWindow() ? static_cast<int>(m_pTree->GetIndent()) : 19;
}
