#pragma once
// The page class of each page kind the model names: one table row per
// kind. The property window makes the pages of the object it shows through
// it; nothing else makes pages by kind.

#include "document/CPageEntry.h"

#include <memory>

class CPropPage;
class CRun;

namespace qlm::props {

// A new page of the entry's kind editing the run: a cover page made with
// the entry's flag, a lengths page with the run's preferred lengths, every
// page given the entry's mode and an element page its mark. Null for a
// value that is no kind.
std::unique_ptr<CPropPage> MakePage(const CPageEntry& entry, CRun* run);

} // namespace qlm::props
