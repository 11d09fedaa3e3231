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
