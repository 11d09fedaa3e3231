#pragma once
// What the tab strip asks of its parent when the user drags a tab to
// another place: the parent moves whatever stands behind the tabs (the
// bill-of-materials view: its grids and the document's runs) the same way.

class COngletReorder {
public:
    // Entry `from` goes to `to`, the entries between shift by one.
    virtual void MoveTab(int from, int to) = 0;

protected:
    ~COngletReorder() = default;
};
