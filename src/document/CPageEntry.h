#pragma once
// A page of a run's or an element's page list, as the model names it (see
// PageKind.h): its kind and what the page is made with.

#include "document/PageKind.h"

struct CPageEntry {
    PageKind kind;
    // The cover page: 1 the end-piece page, 0 the cover page; 0 for the
    // other kinds.
    int flag = 0;
    // What the page offers, by kind (the elbow page's standard-only and
    // length bits, the length page's body limits, the joint page's plug-in
    // unit); set by the element's page list.
    int mode = 0;
    // The mark the element's page list gives an element page.
    int mark = 0;

    // Whether both name the same page of the owner: the same kind and flag
    // (mode and mark belong to the list, not the page).
    bool SamePage(const CPageEntry& other) const { return kind == other.kind && flag == other.flag; }
};
