/*
 * Answers from a CDev and the run it points to, after a cast tests what kind of element was
 * passed; other elements get a neutral value. The methods keep no state, so one shared instance
 * can serve all callers.
 */
#include "runs/CElementFacts.h"

#include "document/CScene3D.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

const CElementFacts& CElementFacts::Default()
{
    static const CElementFacts facts;
    return facts;
}

int CElementFacts::PhaseOrder(const CBoxOwner& element, int direction) const
{
    const auto* dev = dynamic_cast<const CDev*>(&element);
    return dev && dev->m_pRun ? dev->GetPhaseOrder(direction) : 0;
}

std::uint32_t CElementFacts::RunFlags(const CBoxOwner& element) const
{
    const auto* dev = dynamic_cast<const CDev*>(&element);
    return dev && dev->m_pRun ? dev->m_pRun->m_nFlags : 0;
}

int CElementFacts::ElementCount(const CBoxOwner& element) const
{
    const auto* dev = dynamic_cast<const CDev*>(&element);
    // Outside a run the answer is 1, not 0: the element alone.
    return dev && dev->m_pRun ? static_cast<int>(dev->m_pRun->GetElements().size()) : 1;
}

bool CElementFacts::Option(const CBoxOwner& element, std::wstring_view option) const
{
    const auto* dev = dynamic_cast<const CDev*>(&element);
    if (!dev || !dev->m_pRun)
        return false;
    // A value below 0 only reads the option.
    return dev->m_pRun->ElementOption(option, const_cast<CDev&>(*dev), -1) != 0;
}

int CElementFacts::ShownLength(const CBoxOwner& element) const
{
    // A CDev answers with m_nSize even when it has no run; other elements fall back on their drawn
    // length.
    const auto* dev = dynamic_cast<const CDev*>(&element);
    return dev ? dev->m_nSize : element.GetDrawnLength();
}

const CScene3D* CElementFacts::Scene(const CBoxOwner& element) const
{
    // A null scene, or one of another type, gives null.
    return dynamic_cast<const CScene3D*>(element.GetScene());
}
