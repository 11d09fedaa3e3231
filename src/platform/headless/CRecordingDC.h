#pragma once
// A drawing context on a recording backend of the given size, for tests.

#include "platform/framework/CDC.h"
#include "platform/headless/CRecordingBackend.h"

#include <string>
#include <vector>

class CRecordingDC : public CDC {
public:
    explicit CRecordingDC(CSize size = CSize(800, 600), bool printer = false);

    const CRecordingBackend::Recording& Primitives() const;
    // Describe() of every primitive, in order.
    std::vector<std::wstring> Describe() const;
    void ClearRecording();
};
