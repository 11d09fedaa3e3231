#pragma once
// The headless host's surface of one window: every paint and client context
// made on it records into one list.

#include "platform/framework/CWindowSurface.h"
#include "platform/headless/CRecordingBackend.h"

class CRecordingWindowSurface : public CWindowSurface {
public:
    explicit CRecordingWindowSurface(CSize clientSize = CSize(800, 600));

    std::unique_ptr<CDrawingBackend> CreateBackend(Use use) override;
    CSize GetClientSize() const override { return m_clientSize; }
    void SetClientSize(CSize size) { m_clientSize = size; }

    const CRecordingBackend::Recording& Primitives() const { return *m_recording; }
    void ClearRecording() { m_recording->clear(); }

private:
    CSize m_clientSize;
    std::shared_ptr<CRecordingBackend::Recording> m_recording;
};
