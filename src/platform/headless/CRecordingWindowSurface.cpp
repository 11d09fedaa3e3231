/*
 * Hands out recording backends that share the surface's list, each given the client size as it
 * stands when the backend is created.
 */
#include "platform/headless/CRecordingWindowSurface.h"

CRecordingWindowSurface::CRecordingWindowSurface(CSize clientSize)
    : m_clientSize(clientSize), m_recording(std::make_shared<CRecordingBackend::Recording>())
{
}

std::unique_ptr<CDrawingBackend> CRecordingWindowSurface::CreateBackend(Use)
{
    CDeviceCaps caps;
    caps.size = m_clientSize;
    return std::make_unique<CRecordingBackend>(caps, m_recording);
}
