#pragma once
// The one selected element of the program and its selected part: -1 none,
// 0..5 the element's link to its parent (named by the parent port), 6 its
// body. The element editing changes it; an element clears it when it goes.

class CDev;

class CDevSelection {
public:
    enum { partNone = -1, partBody = 6 };

    static CDev* Element() { return s_pElement; }
    static int Part() { return s_nPart; }
    // Selects the part of the element (a null element selects nothing).
    static void Set(CDev* element, int part);
    // Forgets the element, leaving the part as it is.
    static void ForgetElement() { s_pElement = nullptr; }
    static void Clear() { Set(nullptr, partNone); }

private:
    static inline CDev* s_pElement = nullptr;
    static inline int s_nPart = partNone;
};
