/*
 * Holds at most one postponed connection, which is computed, or dropped by a split of that link.
 */
#include "runs/CPendingConnection.h"

#include "runs/CDev.h"

void CPendingConnection::Defer(CDev& parent, CDev& child)
{
    Flush();
    m_pParent = &parent;
    m_pChild = &child;
}

void CPendingConnection::BeforeSplit(const CDev& parent, const CDev& child)
{
    if (m_pParent == &parent && m_pChild == &child) {
        m_pParent = nullptr;
        m_pChild = nullptr;
        return;
    }
    Flush();
}

void CPendingConnection::Flush()
{
    if (!m_pParent)
        return;
    CDev& parent = *m_pParent;
    CDev& child = *m_pChild;
    // Cleared before the computation, so a nested Flush finds nothing pending.
    m_pParent = nullptr;
    m_pChild = nullptr;
    CDev::ComputeConnection(parent, child);
}
