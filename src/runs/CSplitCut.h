#pragma once
// A pending cut of the chain being split: where a joint goes (a distance
// from an element through one of its ports; port 6 means none), the length
// of the part that ends there, the reference the element takes ("" keeps
// its own) and the one the joint takes ("" keeps its generic label), and the
// variants they get. The element is not owned.

#include <string>

class CDev;

struct CSplitCut {
    static constexpr int kNoPort = 6;

    CDev* m_pDev = nullptr;
    int m_nPort = kNoPort;
    int m_nDistance = 0;
    int m_nLength = 0;
    std::wstring m_strRef;
    std::wstring m_strNextRef;
    int m_nSizeCode = -1;
    int m_nVariant = 0;
    // 1 for cuts of nodes and straight parts, 0 for the others.
    int m_nFlag = 0;
};
