#pragma once
// The price coefficient popup of a design document, as the program's
// application (and the test application) makes it.

#include "app/CPriceCoefDlg.h"
#include "document/CPavinDoc.h"

namespace qlm::test {

inline CPriceCoefDlg& PriceCoefDlgOf(CPavinDoc& doc)
{
    return dynamic_cast<CPriceCoefDlg&>(*doc.GetPriceCoefWindow());
}

} // namespace qlm::test
