#pragma once
// One link-box connection (CDev::ComputeConnection of a parent and its
// child) put off while a chain's cuts are made. Cuts are made from the far
// end of a straight back toward its start, so the next cut often splits the
// link just made again: both of its link boxes are then placed anew and the
// connection put off is dropped instead of computed twice. Any other change
// computes it first (Flush), so that it sees the boxes as they were when it
// was put off. Links to elements whose boxes are in a live scene are never
// put off: their scene order would change. The elements are not owned.

class CDev;

class CPendingConnection {
public:
    CPendingConnection() = default;
    CPendingConnection(const CPendingConnection&) = delete;
    CPendingConnection& operator=(const CPendingConnection&) = delete;
    // A connection still pending is computed.
    ~CPendingConnection() { Flush(); }

    // Puts off the connection of the child to its parent, computing any
    // other one pending first.
    void Defer(CDev& parent, CDev& child);
    // Before the link between parent and child is split: the pending
    // connection of exactly that link is dropped (the split places both of
    // its boxes again), any other is computed.
    void BeforeSplit(const CDev& parent, const CDev& child);
    // Computes the pending connection, if any.
    void Flush();
    bool IsPending() const { return m_pParent != nullptr; }

private:
    CDev* m_pParent = nullptr;
    CDev* m_pChild = nullptr;
};
