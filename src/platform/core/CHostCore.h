#pragma once
// The part of the host (CHost) that windowless code reaches: the standard
// dialogs and message boxes, the beep and the system font's size. Every host is made from it;
// exactly one host is current while the program (or a test) runs: it
// registers itself on construction and leaves on destruction, the host made
// before it becoming current again.

#include "platform/core/Types.h"

class CDialogServices;

class CHostCore {
public:
    CHostCore(const CHostCore&) = delete;
    CHostCore& operator=(const CHostCore&) = delete;

    // The current host; null before one is made.
    static CHostCore* Current();

    virtual CDialogServices& Dialogs() = 0;
    virtual void Beep() = 0;
    // The system font's average character width (cx) and text height (cy);
    // kNoScreenFontMetrics on a host without a screen.
    static constexpr CSize kNoScreenFontMetrics{7, 16};
    virtual CSize SystemFontMetrics();

protected:
    CHostCore();
    virtual ~CHostCore();

private:
    CHostCore* m_pPrevious = nullptr;
};

// The current host's dialogs; throws std::logic_error when there is no host.
CDialogServices& AfxGetHostDialogs();
