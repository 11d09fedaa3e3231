#pragma once
// The printout of the comparison: one landscape page named "Comparatif"
// that shows the dialog's line texts and its canvas (the view shown),
// stretched over the printable width with the height in proportion, or
// over the height when the width would make it too tall.

#include "platform/framework/CPageSource.h"
#include "platform/core/Types.h"

class CComparisonDlg;

class CComparisonPrintout : public CPageSource {
public:
    // canvas: the size of the dialog's canvas, the picture drawn.
    CComparisonPrintout(CComparisonDlg& dialog, CSize canvas);

    std::wstring GetTitle() const override { return L"Comparatif"; }
    void GetPageRange(UINT& minPage, UINT& maxPage) const override;
    void BeginPrinting(CDC&) override {}
    bool PrintPage(CDC& dc, UINT page) override;
    void EndPrinting(CDC&) override {}

    // The logical size of the page's picture: the canvas under the caption
    // and two rows of line texts.
    CSize PictureSize() const;

private:
    int HeadingHeight() const;

    CComparisonDlg& m_dialog;
    CSize m_canvas;
};
