#pragma once
// One element of a split chain: the element with its entry and back ports,
// the sides through which the chain arrives (in), leaves (out) and branches
// off, and a value a range hands from one chain to the next. A plain record;
// the elements are not owned.

class CDev;

struct CSplitLink {
    CDev* m_pDev = nullptr;
    int m_nEntryPort = -1;
    int m_nBackPort = -1;
    CDev* m_pIn = nullptr;
    int m_nInPort = -1;
    CDev* m_pOut = nullptr;
    int m_nOutPort = -1;
    CDev* m_pBranch = nullptr;
    int m_nBranchPort = -1;
    int m_nPending = 0;
};
