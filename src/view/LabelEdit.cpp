// CLabelFigure::Edit: the dialog of a text, picture or distance label, and
// what its result does to the document's list.

#include "view/CLabelFigure.h"

#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/core/GdiConstants.h"
#include "view/CLabelDistDlg.h"
#include "view/CLabelImageDlg.h"
#include "view/CLabelTextDlg.h"

#include <algorithm>

namespace {

// Runs the dialog that fits the label's kind, or none for a new distance, and applies the result
// to the document. A label already in the list stays there or is erased on kDeleted; one not yet
// listed is moved into the list on IDOK and otherwise destroyed. The views are refreshed only
// after IDOK or a deletion.
constexpr int kNoDialog = 0;
constexpr int kCancelled = 2;

bool InList(const CPavinDoc& doc, const CLabel& label)
{
    const auto& labels = doc.GetLabels();
    return std::any_of(labels.begin(), labels.end(), [&](const auto& l) { return l.get() == &label; });
}

} // namespace

// owned holds a label that is not in the list yet. After an erase or a refused new label the
// reference is dead, so a caller has to go by the result before touching the label again.
int CLabelFigure::Edit(std::unique_ptr<CLabel>& owned, CLabel& label, bool isNew)
{
    // The automatic notes of elements are not edited.
    if ((label.m_nFlags & 0x500) == CLabel::flagOnElement)
        return kCancelled;
    auto* ex = dynamic_cast<CLabelEx*>(&label);
    if (!ex ||
        (label.m_nKind != CLabel::kindText && label.m_nKind != CLabel::kindImage && label.m_nKind != CLabel::kindDist))
        return kNoDialog;
    int result = kCancelled;
    if (label.m_nKind == CLabel::kindText) {
        result = CLabelTextDlg(*ex).DoModal();
    } else if (label.m_nKind == CLabel::kindImage) {
        result = CLabelImageDlg(*ex, isNew).DoModal();
    } else if (isNew) {
        // A new distance is placed without a dialog, half way between its
        // ends.
        label.m_ptPosition = (label.m_ptAnchor[1] - label.m_ptAnchor[0]) * 0.5;
        CLabelFigure(label).ComputeAnchors(0, 0, 2);
        result = IDOK;
    } else {
        result = CLabelDistDlg(*ex).DoModal();
        if (result == IDOK)
            CLabelFigure(label).ComputeAnchors(0, 0, 2);
    }
    CPavinDoc* doc = label.GetDocument();
    if (!doc)
        return result;
    if (InList(*doc, label)) {
        if (result == CLabelDlgBase::kDeleted) {
            auto& labels = doc->GetLabels();
            labels.erase(std::remove_if(labels.begin(), labels.end(), [&](const auto& l) { return l.get() == &label; }),
                         labels.end());
        }
        // The label may be gone by now, so only doc and result are used.
        if (result == IDOK || result == CLabelDlgBase::kDeleted)
            doc->UpdateAllViews(nullptr);
        return result;
    }
    if (result == IDOK && owned) {
        doc->GetLabels().push_back(std::move(owned));
        doc->UpdateAllViews(nullptr);
    }
    // After the move above this does nothing; otherwise it destroys the refused label.
    owned.reset();
    return result;
}
