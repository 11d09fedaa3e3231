#pragma once
// The labels in the ".run" file and their removal with their owners. Every
// label lives in its document's label list; these walk that list.

#include <unordered_set>

class CArchive;
class CDev;
class CPavinDoc;
class CRun;

// The labels of one element (kinds 0 to 2, and those attached to it), right
// after the element's record. Read only from version 490 on.
void SerializeDeviceLabels(CArchive& ar, CDev& element);
// The labels of kinds 3 to 5 of a run (or of the project pseudo-run of the
// bill-of-materials view), as the last item of the run record. Read only
// from version 490 on.
void SerializeRunLabels(CArchive& ar, CRun& run);
// The document's labels of kinds 6 to 9. Read only from version 491 on; a
// distance label whose elements cannot be found is dropped.
void SerializeDocLabels(CArchive& ar, CPavinDoc& doc);

// Deletes the labels the element owns; with `withDistances` also the
// distance labels measuring from or to it. Nothing when the element has no
// run or the run no document.
void RemoveDeviceLabels(const CDev& element, bool withDistances);
// The same for all elements of a run that is going, in one pass over the
// document's labels.
void RemoveDeviceLabels(CPavinDoc& doc, const std::unordered_set<const CDev*>& elements);
// Deletes the labels the run owns and those bound to it with flag 0x200;
// other labels bound to it lose their bound run.
void RemoveRunLabels(const CRun& run);
// Gives a copy of a run the labels of its original: the element labels
// (kinds 0 to 2) go to the elements at the same list positions, a distance
// label with both ends in the old run measures between the copies. No
// other label is copied.
void CopyRunLabels(CRun& newRun, const CRun& oldRun);
