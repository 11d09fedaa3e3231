/*
 * Walks the document's runs by index and skips null entries, doing nothing while the edit mode
 * still shows flags.
 */
#include "view/TapOffFlags.h"

#include "document/CPavinDoc.h"
#include "runs/CRun.h"
#include "runs/TapOffMarks.h"
#include "view/CEditContext.h"

void ClearTapOffFlagsForMode(CPavinDoc& doc)
{
    if (edit_mode::ShowsFlaggedTapOffs(doc.GetEditMode()))
        return;
    for (int i = 0; i < doc.GetRunCount(); ++i)
        if (CRun* run = doc.GetRun(i))
            ClearOutOfLimitsFlags(*run);
}
