/*
 * Holds a tree of nodes in which each list of children owns its nodes and a handle is simply a
 * node's address. Methods that take a handle to read or change an item first pass it through Find,
 * which searches the whole tree and gives null for a handle that matches no node. Selection is one
 * pointer beside the tree, while expansion is a bit in each node's state. The geometry methods
 * flatten the expanded part into rows and work from the row number.
 */
#include "platform/headless/CHeadlessTree.h"

#include <algorithm>

struct CHeadlessTree::Node {
    std::wstring text;
    int image = 0;
    int selectedImage = 0;
    DWORD_PTR data = 0;
    UINT state = 0;
    // Does not own; null for a top-level item, whose node lives in m_roots.
    Node* parent = nullptr;
    NodeList children;

    // Lists hold unique_ptr, so a node stays at its address when its list grows or shifts, and the
    // handle remains good until the node is deleted.
    HTREEITEM Handle() { return reinterpret_cast<HTREEITEM>(this); }
};

CHeadlessTree::CHeadlessTree(CHeadlessHost& host, CWnd& wnd, const CRect& rect)
    : CHeadlessWindow(host, wnd, rect, L"")
{
}

// Defined here because destroying the lists needs the complete Node, which the header only
// declares.
CHeadlessTree::~CHeadlessTree() = default;

// Compares addresses and never reads through wanted, so it may be given a pointer that is not a
// node at all. The node itself counts as contained; node must not be null.
bool CHeadlessTree::Contains(const Node* node, const Node* wanted) const
{
    if (node == wanted)
        return true;
    return std::any_of(node->children.begin(), node->children.end(),
                       [&](const std::unique_ptr<Node>& child) { return Contains(child.get(), wanted); });
}

// The TVI_ constants are markers, not nodes, and are turned away first. The handle is used as a
// node only after the search has met its address.
CHeadlessTree::Node* CHeadlessTree::Find(HTREEITEM item) const
{
    if (!item || item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST || item == TVI_SORT)
        return nullptr;
    const auto* wanted = reinterpret_cast<const Node*>(item);
    for (const auto& root : m_roots)
        if (Contains(root.get(), wanted))
            return const_cast<Node*>(wanted);
    return nullptr;
}

// Null stands for the level above all items, so top-level items need no special case in the
// callers.
CHeadlessTree::NodeList& CHeadlessTree::ChildrenOf(Node* parent)
{
    return parent ? parent->children : m_roots;
}

const CHeadlessTree::NodeList& CHeadlessTree::ChildrenOf(const Node* parent) const
{
    return parent ? parent->children : m_roots;
}

HTREEITEM CHeadlessTree::InsertItem(const std::wstring& text, int image, int selectedImage, HTREEITEM parent,
                                    HTREEITEM after)
{
    Node* parentNode = Find(parent);
    // A null parent or TVI_ROOT means top level; any other handle that is not found makes the
    // insertion fail.
    if (parent && parent != TVI_ROOT && !parentNode)
        return nullptr;
    NodeList& siblings = ChildrenOf(parentNode);
    auto node = std::make_unique<Node>();
    node->text = text;
    node->image = image;
    node->selectedImage = selectedImage;
    node->parent = parentNode;
    // A null after acts like TVI_LAST.
    auto position = siblings.end();
    if (after == TVI_FIRST) {
        position = siblings.begin();
    } else if (after == TVI_SORT) {
        // Goes before the first sibling with a greater text, so equal texts keep their order of
        // insertion: "c" lands between "b" and "d". The siblings themselves are not sorted here.
        position = std::find_if(siblings.begin(), siblings.end(),
                                [&](const std::unique_ptr<Node>& n) { return text < n->text; });
    } else if (after != TVI_LAST && after != nullptr) {
        // Searches only the children of the chosen parent. If after is not among them the new node
        // is dropped and the tree stays unchanged.
        position = std::find_if(siblings.begin(), siblings.end(),
                                [&](const std::unique_ptr<Node>& n) { return n->Handle() == after; });
        if (position == siblings.end())
            return nullptr;
        ++position;
    }
    // Taken before the move, which leaves node empty.
    Node* raw = node.get();
    siblings.insert(position, std::move(node));
    return raw->Handle();
}

bool CHeadlessTree::DeleteItem(HTREEITEM item)
{
    Node* node = Find(item);
    if (!node)
        return false;
    // The selection may lie anywhere in the doomed subtree, so it is cleared before erasing;
    // otherwise m_pSelected would point at freed memory.
    if (m_pSelected && Contains(node, m_pSelected))
        m_pSelected = nullptr;
    NodeList& siblings = ChildrenOf(node->parent);
    // Erasing the owning pointer destroys all descendants too. The search cannot miss, as Find has
    // just met the node in this list.
    siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                [&](const std::unique_ptr<Node>& n) { return n.get() == node; }));
    return true;
}

void CHeadlessTree::DeleteAllItems()
{
    m_roots.clear();
    m_pSelected = nullptr;
}

unsigned CHeadlessTree::GetCount() const
{
    unsigned count = 0;
    std::vector<const Node*> pending;
    for (const auto& root : m_roots)
        pending.push_back(root.get());
    // Walks with its own stack instead of recursion and counts items under collapsed parents too.
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& child : node->children)
            pending.push_back(child.get());
    }
    return count;
}

HTREEITEM CHeadlessTree::GetRootItem() const
{
    return m_roots.empty() ? nullptr : m_roots.front()->Handle();
}

HTREEITEM CHeadlessTree::GetParentItem(HTREEITEM item) const
{
    Node* node = Find(item);
    return node && node->parent ? node->parent->Handle() : nullptr;
}

HTREEITEM CHeadlessTree::GetChildItem(HTREEITEM item) const
{
    Node* node = Find(item);
    return node && !node->children.empty() ? node->children.front()->Handle() : nullptr;
}

HTREEITEM CHeadlessTree::GetNextSiblingItem(HTREEITEM item) const
{
    Node* node = Find(item);
    if (!node)
        return nullptr;
    const NodeList& siblings = ChildrenOf(static_cast<const Node*>(node->parent));
    // The last sibling has no successor, so the loop stops one short and the result is null.
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == node)
            return siblings[i + 1]->Handle();
    return nullptr;
}

HTREEITEM CHeadlessTree::GetPrevSiblingItem(HTREEITEM item) const
{
    Node* node = Find(item);
    if (!node)
        return nullptr;
    const NodeList& siblings = ChildrenOf(static_cast<const Node*>(node->parent));
    for (std::size_t i = 1; i < siblings.size(); ++i)
        if (siblings[i].get() == node)
            return siblings[i - 1]->Handle();
    return nullptr;
}

HTREEITEM CHeadlessTree::GetSelectedItem() const
{
    return m_pSelected ? m_pSelected->Handle() : nullptr;
}

bool CHeadlessTree::SelectItem(HTREEITEM item)
{
    // Null clears the selection and succeeds, while an unknown handle fails and leaves the
    // selection as it was.
    if (!item) {
        m_pSelected = nullptr;
        return true;
    }
    Node* node = Find(item);
    if (!node)
        return false;
    m_pSelected = node;
    return true;
}

bool CHeadlessTree::Expand(HTREEITEM item, UINT code)
{
    Node* node = Find(item);
    if (!node)
        return false;
    const bool expanded = (node->state & TVIS_EXPANDED) != 0;
    // TVE_EXPAND opens, TVE_TOGGLE flips, and any other code collapses. The bit is set even for an
    // item without children.
    const bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !expanded);
    node->state = open ? (node->state | TVIS_EXPANDED) : (node->state & ~TVIS_EXPANDED);
    return true;
}

UINT CHeadlessTree::GetItemState(HTREEITEM item, UINT mask) const
{
    Node* node = Find(item);
    if (!node)
        return 0;
    UINT state = node->state;
    // The selected bit is derived from m_pSelected, so two items can never both report it.
    if (node == m_pSelected)
        state |= TVIS_SELECTED;
    return state & mask;
}

void CHeadlessTree::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    if (Node* node = Find(item))
        node->state = (node->state & ~mask) | (state & mask & ~TVIS_SELECTED);
}

std::wstring CHeadlessTree::GetItemText(HTREEITEM item) const
{
    Node* node = Find(item);
    return node ? node->text : std::wstring();
}

bool CHeadlessTree::SetItemText(HTREEITEM item, const std::wstring& text)
{
    Node* node = Find(item);
    if (!node)
        return false;
    node->text = text;
    return true;
}

DWORD_PTR CHeadlessTree::GetItemData(HTREEITEM item) const
{
    Node* node = Find(item);
    return node ? node->data : 0;
}

bool CHeadlessTree::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    Node* node = Find(item);
    if (!node)
        return false;
    node->data = data;
    return true;
}

bool CHeadlessTree::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    Node* node = Find(item);
    if (!node)
        return false;
    image = node->image;
    selectedImage = node->selectedImage;
    return true;
}

bool CHeadlessTree::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    Node* node = Find(item);
    if (!node)
        return false;
    node->image = image;
    node->selectedImage = selectedImage;
    return true;
}

void CHeadlessTree::EnsureVisible(HTREEITEM item)
{
    Node* node = Find(item);
    // Opens the ancestors only; the item's own expansion is left alone.
    for (Node* parent = node ? node->parent : nullptr; parent; parent = parent->parent)
        parent->state |= TVIS_EXPANDED;
}

// Adds each parent before its children and enters expanded items only, so an entry's index is its
// row on screen.
void CHeadlessTree::VisibleRows(const NodeList& nodes, std::vector<const Node*>& rows) const
{
    for (const auto& node : nodes) {
        rows.push_back(node.get());
        if (node->state & TVIS_EXPANDED)
            VisibleRows(node->children, rows);
    }
}

CRect CHeadlessTree::GetItemRect(HTREEITEM item) const
{
    std::vector<const Node*> rows;
    VisibleRows(m_roots, rows);
    // Used for comparing only, so an unknown handle or a hidden item simply gives an empty
    // rectangle. Row 2 spans 32 to 48.
    const auto* node = reinterpret_cast<const Node*>(item);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == node)
            return CRect(0, static_cast<int>(i) * 16, GetClientSize().cx, static_cast<int>(i + 1) * 16);
    return CRect();
}

HTREEITEM CHeadlessTree::HitTest(CPoint point) const
{
    std::vector<const Node*> rows;
    VisibleRows(m_roots, rows);
    // Negative y must go before the division, which rounds towards zero: -5 / 16 is 0 and would
    // hit the first row. A y of 35 gives row 2.
    if (point.y < 0 || point.x < 0 || point.x >= GetClientSize().cx)
        return nullptr;
    const auto row = static_cast<std::size_t>(point.y / 16);
    return row < rows.size() ? const_cast<Node*>(rows[row])->Handle() : nullptr;
}

CRect CHeadlessTree::GetItemTextRect(HTREEITEM item) const
{
    CRect row = GetItemRect(item);
    // A non-empty row proves that the handle is a node in the tree, which makes reading through it
    // below valid.
    if (row.IsRectEmpty())
        return row;
    const auto* node = reinterpret_cast<const Node*>(item);
    int depth = 0;
    for (const Node* up = node->parent; up; up = up->parent)
        ++depth;
    const int left = depth * GetIndent() + 38;
    // At depth 1 with an indent of 19, "abcd" starts at 19 + 38 = 57 and ends at 57 + 4 * 6 + 4 =
    // 85.
    return CRect(left, row.top, left + static_cast<int>(node->text.size()) * 6 + 4, row.bottom);
}
