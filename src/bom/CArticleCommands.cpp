/*
 * Carries out the two article commands of the catalogue menu on the document found at the time of
 * the command. Both read the link's settings first and stop when that fails. The import then runs
 * the tool, reads its answer line by line and adds each usable line to the run's quantities and to
 * its bill. Totals and item numbers are brought up to date once, after the last line.
 */
#include "bom/CArticleCommands.h"

#include "bomdata/CBillOfMaterials.h"
#include "bom/CPartNumLink.h"
#include "document/CBomViewLink.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextUtil.h"
#include "runs/CRun.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// A quantity from its leading decimal digits, held to 65535.
int LeadingPartQuantity(std::wstring_view text)
{
    // The limit is applied at every digit, so a long number cannot overflow: "70000" gives 65535
    // and further digits leave it there. "12 pcs" gives 12, and text that does not start with a
    // digit gives 0.
    long long value = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - L'0'), 65535);
    return static_cast<int>(value);
}

// Counts a command of the document waiting for a helper program while it
// lives.
class CToolWait {
public:
    explicit CToolWait(CPavinDoc& doc) : m_doc(doc) { m_doc.HoldToolWait(true); }
    ~CToolWait() { m_doc.HoldToolWait(false); }
    // Not copyable, as a copy's destructor would release the hold a second time.
    CToolWait(const CToolWait&) = delete;
    CToolWait& operator=(const CToolWait&) = delete;

private:
    CPavinDoc& m_doc;
};

} // namespace

CArticleCommands::CArticleCommands(std::function<CPavinDoc*()> document) : m_document(std::move(document))
{
    MapCommand(CPavinDoc::kRefreshArticlesCommand, [this] {
        if (CPavinDoc* doc = m_document())
            RefreshArticles(*doc);
    });
    MapCommand(CPavinDoc::kImportPartNumbersCommand, [this] {
        if (CPavinDoc* doc = m_document())
            ImportPartNumbers(*doc);
    });
}

void CArticleCommands::RefreshArticles(CPavinDoc& doc)
{
    CPartNumLink link;
    if (!link.ReadSettings())
        return;
    doc.RefreshArticleData(link);
}

void CArticleCommands::ImportPartNumbers(CPavinDoc& doc)
{
    CPartNumLink link;
    // Done before the settings are read, so the dialog closes even when the import then stops.
    doc.ClosePriceCoefDlg();
    if (!link.ReadSettings())
        return;
    int ran = 0;
    {
        // The document stays open while the tool runs.
        CToolWait wait(doc);
        // The inner block ends the hold as soon as the tool has answered, on every way out, and
        // before the document is changed.
        ran = link.Run();
    }
    if (!ran)
        return;
    // The run is taken after the tool's answer: the user may have changed it.
    CRun* run = doc.GetCurrentRun();
    if (!run)
        return;
    while (const std::wstring* line = link.NextLine()) {
        const std::vector<std::wstring> fields = CPartNumLink::SplitFields(*line);
        // The reference is the second field and the quantity the third; a shorter line is passed
        // over, as is one with no reference or a quantity of 0.
        if (fields.size() < 3)
            continue;
        const std::wstring reference = qlm::Trim(fields[1]);
        const int count = LeadingPartQuantity(fields[2]);
        if (reference.empty() || count == 0)
            continue;
        // The run and its bill each get the same amount; changing only one of them would let the
        // two drift apart.
        run->AddQuantity(reference, count);
        run->GetBill().AddReference(reference, count);
    }
    // The totals need an open grid view, but the numbering below is done on the bill with or
    // without one.
    if (CBomViewLink* bom = doc.GetBomView())
        bom->UpdateTotals(false, false);
    run->GetBill().NumberItems(1);
}
