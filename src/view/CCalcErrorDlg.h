#pragma once
// The calculation-errors dialog (template 239): the first remark of a
// calculation, its error and solution texts with the dialog grown to fit
// them, and a circle around the element concerned in the design view, which
// the user can zoom to the element or to the whole drawing. For a straight
// length the range's parts cannot make (remark 14), in a range whose drawing
// traits offer the fix (fixesStraightLengths), the user can lengthen or
// shorten the element: the run goes back to its drawn state with the new
// length and the dialog closes with result 2, which asks the split engine for
// another calculation. Any other way out leaves result 1.
//
// The remarks belong to the engine and the view to the document; the dialog
// owns neither.

#include "platform/framework/CDialog.h"

#include <array>
#include <string>

class CBox;
class CCalcRemarkList;
class CDesignViewLink;
class CDev;
struct CCalcRemark;

class CCalcErrorDlg : public CDialog {
public:
    static constexpr UINT IDD = 239;
    static constexpr int IDC_ERROR = 1108;
    static constexpr int IDC_FRAME = 1109;
    static constexpr int IDC_PICTURE = 1110;
    static constexpr int IDC_ZOOM = 1111;
    static constexpr int IDC_SOLUTION = 1112;
    static constexpr int IDC_ZOOM_ALL = 1113;
    static constexpr int IDC_LENGTHEN = 1689;
    static constexpr int IDC_SHORTEN = 1046;
    static constexpr UINT kZoomBitmap = 242;
    static constexpr UINT kZoomAllBitmap = 243;
    static constexpr int kRemarks = 10;
    // The view's zoom commands, whose tips the two picture buttons show.
    static constexpr UINT kZoomInCommand = 32783;
    static constexpr UINT kZoomAllCommand = 32785;

    CCalcErrorDlg();

    // Shows the dialog modally with the remarks from remark `index` for the
    // design view (null: none); the result as m_nResult.
    static int ShowModal(const CCalcRemarkList& remarks, int index, CDesignViewLink* view);

    // The size a text takes in the label (device units): the widest line
    // plus 3, the line heights plus 2 per line; 0 x 0 for no text. Each
    // line is measured as the label itself shows it where the host can
    // tell, else in the dialog's font.
    CSize MeasureText(const std::wstring& text, const CWnd* label = nullptr) const;
    // Shows remark i (the view's repaint erases its background with
    // `erase`): texts, layout, circle, zoom rectangle, length buttons.
    void ShowRemark(int index, bool erase);
    // The drawn length an element of catalogue length c and drawn length d
    // takes when its catalogue length becomes `length`: the new length when
    // d lies within 2 % of c, else d scaled in proportion.
    static long long FixedDrawnLength(long long catalogue, long long drawn, long long length);
    // Changes the length of the remark's element by delta (undo step "Dp",
    // the run back to its drawn state) and closes the dialog with result 2.
    void FixLength(int delta);

    // Set by the caller before DoModal.
    const std::array<CCalcRemark, kRemarks>* m_pRemarks = nullptr;
    int m_nIndex = 0;
    CDesignViewLink* m_pView = nullptr;
    // 1 once opened, 2 after a length fix.
    int m_nResult = 1;
    // Extra caption text for the language object; empty.
    std::wstring m_strCaption;
    // What the zoom to the element shows (drawing units).
    CRect m_rcZoom;
    // The highlight circle last given to the view.
    CPoint m_ptCircle;
    int m_nCircleRadius = 0;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    const CCalcRemark* Remark(int index) const;
    // Grows the labels, the frame, the buttons and the dialog to the texts.
    void FitTexts(const CCalcRemark& remark);
    // The boxes that show where the remark is: A, and B (may be null).
    static void ChooseBoxes(const CCalcRemark& remark, CBox*& a, CBox*& b);
    void ShowLengthButtons(const CCalcRemark& remark);
    void Highlight(const CBox& a, const CBox* b, bool erase);
    void OnZoom();
    void OnZoomAll();
    void MoveItem(int id, int dx, int dy, int dWidth = 0, int dHeight = 0);
};
