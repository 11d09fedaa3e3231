#pragma once
// Small builders of run trees for the tests: a start element, children
// linked at a port, side elements.

#include "runs/CDev.h"
#include "runs/CRun.h"
#include "document/Ports.h"

#include <memory>
#include <string>

namespace qlm::test {

inline std::unique_ptr<CDev> NewElement(CRun& run, int type, std::wstring ref = L"Void")
{
    auto dev = std::make_unique<CDev>();
    dev->m_pRun = &run;
    dev->m_nType = type;
    dev->m_nPlaced = 1;
    dev->m_strRef = std::move(ref);
    return dev;
}

// The run's start element (type 0, entry port 1), added to its list.
inline CDev& AddStart(CRun& run, std::wstring ref = L"FEED")
{
    auto dev = NewElement(run, CDev::typeStart, std::move(ref));
    CDev* raw = dev.get();
    run.AddElement(std::move(dev));
    run.m_nFlags = CRun::kFlagStarted;
    return *raw;
}

// A child hung at `port` of `parent`, turned as its parent turns a child
// there, and added to the run's list.
inline CDev& AddChild(CDev& parent, int port, int type, std::wstring ref = L"Void")
{
    auto dev = NewElement(*parent.m_pRun, type, std::move(ref));
    CDev* raw = dev.get();
    raw->m_nEntryPort = port;
    raw->m_nOrientation = parent.GetNeighbourOrientation(port);
    raw->m_pNeighbour[static_cast<std::size_t>(OppositePort(port))] = &parent;
    parent.m_pNeighbour[static_cast<std::size_t>(port)] = raw;
    parent.m_bPortOpen[static_cast<std::size_t>(port)] = 0;
    parent.m_pRun->AddElement(std::move(dev));
    return *raw;
}

// A side element (quantity line or tap-off unit) added to the run's list.
inline CDev& AddSide(CRun& run, int type, std::wstring ref)
{
    auto dev = NewElement(run, type, std::move(ref));
    CDev* raw = dev.get();
    run.AddElement(std::move(dev));
    return *raw;
}

} // namespace qlm::test
