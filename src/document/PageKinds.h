#pragma once
// The property pages of runs and elements as the model names them. A run
// or an element says which pages the property window shows for it as a
// list of page entries; the property window makes a page of the kind's
// page class for each entry while it shows the object, and drops the pages
// when the object goes. The model holds no page.

// One kind per page class, named after it (RunName: CRunNamePage).
enum class PageKind {
    RunName,
    RunCatalog,
    RunIp,
    RunThermal,
    RunLengths,
    RunSupports,
    Length,
    Joint,
    ElementType,
    Elbow,
    Group,
    Feed,
    Phase,
    Variant,
    Riser,
    Cover,
    Flex,
    Mounting,
    Adapter,
    Bars,
    Option,
};

// One page of an object's list: its kind and what the page is made with.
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
