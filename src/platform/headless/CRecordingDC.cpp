/*
 * Gives a drawing context whose output lands in a list that can be read back, described or
 * cleared, by attaching a recording backend at construction.
 */
#include "platform/headless/CRecordingDC.h"

namespace {

CDeviceCaps Caps(CSize size, bool printer)
{
    CDeviceCaps caps;
    caps.size = size;
    caps.printer = printer;
    if (printer)
        caps.pixelsPerInchX = caps.pixelsPerInchY = 600;
    return caps;
}

} // namespace

CRecordingDC::CRecordingDC(CSize size, bool printer)
{
    AttachBackend(std::make_unique<CRecordingBackend>(Caps(size, printer)));
}

const CRecordingBackend::Recording& CRecordingDC::Primitives() const
{
    // The cast is unchecked, so it holds only while the backend attached by the constructor is the
    // current one.
    return static_cast<const CRecordingBackend*>(GetBackend())->Primitives();
}

std::vector<std::wstring> CRecordingDC::Describe() const
{
    std::vector<std::wstring> out;
    for (const auto& p : Primitives())
        out.push_back(p.Describe());
    return out;
}

void CRecordingDC::ClearRecording() { static_cast<CRecordingBackend*>(GetBackend())->GetRecording()->clear(); }
