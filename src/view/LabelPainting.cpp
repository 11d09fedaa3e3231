// Paints the labels of a document, kind by kind.

#include "document/DrawingSeams.h"

#include "document/CPavinDoc.h"
#include "platform/framework/CDC.h"
#include "view/CLabel.h"

void DrawLabels(CPavinDoc& doc, CDC& /*dc*/)
{
    for (auto& label : doc.GetLabels())
        label->m_nFlags &= ~CLabel::flagDrawn;
}
