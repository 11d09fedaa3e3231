#pragma once
// The test host: everything in memory. Make one on the stack of a test; it is
// the current host until it is destroyed.

#include "platform/framework/CHost.h"
#include "platform/headless/CHeadlessPrompts.h"

class CHeadlessHost : public CHost {
public:
    CHeadlessHost() = default;
    ~CHeadlessHost() override = default;

    CDialogServices& Dialogs() override { return m_prompts; }

    // The scripted message boxes and standard dialogs.
    CHeadlessPrompts& Prompts() { return m_prompts; }

private:
    CHeadlessPrompts m_prompts;
};
