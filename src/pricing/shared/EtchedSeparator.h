#pragma once
// The etched rules of the pricing forms: a static control wider than tall
// becomes a sunken bar across its middle that frames its own text (a short
// bar before text indented with blanks, a long one after it); one taller
// than wide becomes a raised bar down its middle.

#include "platform/framework/CStatic.h"

#include <functional>
#include <string>
#include <vector>

class CDC;

struct CEtchedBar {
    CRect rect;
    // Light on the top and left, shadow on the bottom and right; the other
    // way round (sunken) when false.
    bool raised = false;
};

// The bars of a static of that client size and text; textWidth measures a
// text in the device context the bars are drawn in.
std::vector<CEtchedBar> EtchedSeparatorBars(const CRect& client, const std::wstring& text,
                                            const std::function<int(const std::wstring&)>& textWidth);

// Draws the bars of static s into dc (the static draws its own text).
void DrawEtchedSeparator(CWnd* s, CDC* dc);

// A section title drawn as an etched rule through its text (an owner-drawn
// static of the template).
class CEtchedStatic : public CStatic {
protected:
    void OnPaint() override;
};
