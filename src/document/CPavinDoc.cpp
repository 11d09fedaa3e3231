#include "document/CPavinDoc.h"

#include "services/CDimUnitEntry.h"
#include "services/CLanguageUi.h"
#include "services/TextUtilities.h"
#include "bomdata/CBillOfMaterials.h"
#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "document/CDesignViewLink.h"
#include "document/CDimension.h"
#include "document/CEquipmentBox.h"
#include "document/CLabel.h"
#include "document/EditModes.h"
#include "document/LabelArchive.h"
#include "document/CPriceCoefWindow.h"
#include "document/CPropWindowLink.h"
#include "document/RunFileKeys.h"
#include "platform/archive/ArchiveLimits.h"
#include "platform/archive/CArchive.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/base/PathUtil.h"
#include "platform/core/FrameworkIds.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

#include <optional>
#include <span>

namespace {

// The smallest run record with its key.
constexpr std::uint64_t kMinRunRecord = 100;

// Rounds by way of text, so the result is the same number that StoreTotals writes with two
// decimals and later reads back.
double RoundCents(double value) { return StrToDouble(qlm::FormatText(L"%.2f", value)); }

// One key for each entry of PriceLineFields, in the same order; StoreTotals pairs the two by
// index.
const wchar_t* const kTotalKeys[5] = {L"PrixT", L"PrixV", L"PoidsT", L"TPoseT", L"PrixVR"};

// Adds the per-reference totals of the bill's item rows (in row order, or
// from the last row to the first) to the line's first four values.
void AddRowValues(CPriceLine& line, const CBillOfMaterials& bill, const CRun* run, bool forward)
{
    // Row 0 is left out in both directions: with four items, last is 3 and the rows go 1, 2, 3 or
    // 3, 2, 1.
    const int last = bill.GetItemCount() - 1;
    for (int i = 1; i <= last; ++i) {
        const int row = forward ? i : last + 1 - i;
        const std::wstring reference = bill.GetCellText(row, CBillOfMaterials::kindRef).value_or(L"");
        auto value = [&](const wchar_t* key) {
            // Without a run, or where the reference has no such property, the row adds 0.
            const std::wstring* text = run ? run->GetElementProp(reference, key) : nullptr;
            return text ? StrToDouble(*text) : 0.0;
        };
        line.m_dTotal += value(L"PrixT");
        line.m_dSale += value(L"PrixV");
        line.m_dWeight += value(L"PoidsT");
        line.m_dTime += value(L"TPoseT");
    }
}

std::array<double*, 5> PriceLineFields(CPriceLine& line)
{
    // The pointers lead into the caller's line, so they are good only as long as that line stays
    // where it is.
    return {&line.m_dTotal, &line.m_dSale, &line.m_dWeight, &line.m_dTime, &line.m_dSaleCoef};
}

} // namespace

CPavinDoc::CPavinDoc()
{
    CDesignApp* app = CDesignApp::Get();
    m_props.SetSettings(app);
    m_scene.SetRotation(-30, -45, 0, false, false);
    SetUnitSystem(-1);
    m_bCalcSetting = app && app->GetSetting(L"Design", L"Split", L"") == L"1";
    ProposeProjectNumber();
    m_undo.SetDocument(this);
    MapCommand(ID_FILE_SAVE, [this] { OnFileSaveCommand(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAsCommand(); });
    MapCommand(ID_EDIT_UNDO, [this] { m_undo.Undo(); });
    MapCommand(ID_EDIT_REDO, [this] { m_undo.Redo(); });
    MapCommand(kProjectInfoCommand, [this] { EditProjectInfo(); });
    MapRunCommands();
}

CPavinDoc::~CPavinDoc()
{
    ClosePriceCoefDlg();
    m_pCurrentRun = nullptr;
    // Popped one by one, so the runs go from last to first; clear() promises no order. The
    // equipment, units, labels and scene still exist while they do.
    while (!m_runs.empty())
        m_runs.pop_back();
    m_equipment.clear();
    m_pUnits.reset();
    m_priceLines.clear();
    m_labels.clear();
}


void CPavinDoc::ProposeProjectNumber()
{
    CDesignApp* app = CDesignApp::Get();
    std::wstring number = app ? app->GetSetting(L"User", L"NumAff", L"0") : L"0";
    const int value = qlm::ParseIntOrZero(number);
    // The proposal counts past the highest number and the documents already open: 41 on record and
    // two open give 2 + 1 + 41 = 44. A setting that parses to 0 without being "0" is proposed
    // unchanged.
    if (value != 0 || number == L"0")
        number = qlm::FormatText(L"%d", (app ? app->GetOpenDocumentCount() : 0) + 1 + value);
    m_props.SetProp(L"NumAff", number);
}

// --- Runs ---

int CPavinDoc::FindRun(const CRun* run) const
{
    for (int i = GetRunCount() - 1; i >= 0; --i)
        if (m_runs[static_cast<std::size_t>(i)].get() == run)
            return i;
    return -1;
}

void CPavinDoc::AddRun(std::unique_ptr<CRun> run)
{
    if (!run || FindRun(run.get()) >= 0)
        return;
    m_runs.push_back(std::move(run));
}

// Hands the run over to the caller, or returns null when it is not listed. Runs behind it move
// down one position, and with them their price line and label numbers. m_pCurrentRun is not
// touched here.
std::unique_ptr<CRun> CPavinDoc::RemoveRun(CRun* run)
{
    const int index = FindRun(run);
    if (index < 0)
        return nullptr;
    // The selection may point into the run that is leaving, so it is dropped while the run is
    // still listed.
    if (CDevSelection::Element())
        CDevSelection::Clear();
    std::unique_ptr<CRun> taken = std::move(m_runs[static_cast<std::size_t>(index)]);
    m_runs.erase(m_runs.begin() + index);
    return taken;
}

std::unique_ptr<CRun> CPavinDoc::ReplaceRun(CRun* old, std::unique_ptr<CRun> run)
{
    const int index = FindRun(old);
    if (index < 0) {
        AddRun(std::move(run));
        return nullptr;
    }
    // After the swap `run` holds the old run, which goes back to the caller alive. The new one
    // takes over its position, so numbers stored for that position now mean the new run.
    std::swap(m_runs[static_cast<std::size_t>(index)], run);
    if (m_pCurrentRun == old)
        m_pCurrentRun = nullptr;
    return run;
}

CRun* CPavinDoc::GetRun(int index) const
{
    return index >= 0 && index < GetRunCount() ? m_runs[static_cast<std::size_t>(index)].get() : nullptr;
}

void CPavinDoc::SetCurrentRun(CRun* run)
{
    // Choosing the current run again does nothing, so this call cannot be used to refresh the
    // views.
    if (FindRun(run) < 0 || run == m_pCurrentRun)
        return;
    m_pCurrentRun = run;
    if (const CDev* marker = run->GetStartMarker()) {
        // While the run has a start marker, the marker gives the focus and the mask gets all six
        // low bits. Otherwise both come from the run's current element, and stay as they were when
        // there is none.
        m_nAllowedDirs = 63;
        m_nEditMode = edit_mode::kRunStart;
        m_ptFocus = marker->m_ptPos;
    } else {
        // These two modes end when the chosen run has no start marker; any other mode survives the
        // change of run.
        if (m_nEditMode == edit_mode::kRunStart || m_nEditMode == edit_mode::kMoveRun)
            m_nEditMode = edit_mode::kSelect;
        if (const CDev* current = run->GetCurrentElement()) {
            m_nAllowedDirs = static_cast<std::uint32_t>(current->GetPortMask());
            m_ptFocus = current->m_ptPos;
        }
    }
    if (CDesignViewLink* view = GetDesignView()) {
        view->SetModeCursor(m_nEditMode);
        view->ShowModePrompt(m_nEditMode);
    }
    CBomViewLink* bom = GetBomView();
    const int tab = bom ? bom->FindGrid(run) : -1;
    // Switches tabs only when FindGrid(nullptr) is above 0; a result of 0 or -1 leaves the shown
    // tab alone.
    if (bom && bom->FindGrid(nullptr) > 0 && tab >= 0)
        bom->SelectTab(tab);
    run->NotifyPropWindow(run->GetStartMarker() ? CPropWindowLink::msgGone : CPropWindowLink::msgShow);
    if (bom)
        bom->RecordRunTab(tab);
    UpdateAllViews(nullptr);
}

std::uint32_t CPavinDoc::GetCurrentRunFlags() const { return m_pCurrentRun ? m_pCurrentRun->m_nFlags : 0; }

std::wstring CPavinDoc::TakeNextRunName()
{
    // Hands out the name in hand and derives the following one from it. The name still waiting is
    // saved with the file, so the series goes on after reopening.
    std::wstring name = m_strNextRunName;
    m_strNextRunName = CRun::NextRunName(m_strNextRunName);
    return name;
}

// --- Scene and views ---

CDesignViewLink* CPavinDoc::GetDesignView() const
{
    return dynamic_cast<CDesignViewLink*>(GetViewTarget(0));
}

CBomViewLink* CPavinDoc::GetBomView() const { return dynamic_cast<CBomViewLink*>(GetViewTarget(1)); }

void CPavinDoc::AddToScene(CBox* box)
{
    // While m_nSceneHolds is above 0 nothing is inserted and the box stays unlisted.
    if (box && m_nSceneHolds <= 0)
        m_scene.Insert(box);
}

void CPavinDoc::RemoveFromScene(CBox* box)
{
    // A box that was held back or is already out of the scene is passed over, so calling this
    // twice does no harm.
    if (box && box->IsInList())
        m_scene.Remove(box);
}

void CPavinDoc::AddBomTab(CRun& run, const std::wstring& name, int flag)
{
    if (CBomViewLink* bom = GetBomView())
        bom->AddGrid(run, name, flag);
}

void CPavinDoc::AddAllBomTabs()
{
    // Every run must have its Name property by now, as the result of GetProp is dereferenced.
    for (const auto& run : m_runs)
        AddBomTab(*run, *run->GetProp(L"Name"), 0);
    if (CBomViewLink* bom = GetBomView(); bom && !m_runs.empty())
        bom->SyncColumns(*m_runs.front());
}

void CPavinDoc::RenameRunTab(CRun* run)
{
    CBomViewLink* bom = GetBomView();
    // Without a bill view or a run the tab is -1, the same as for a run that has no grid.
    const int tab = bom && run ? bom->FindGrid(run) : -1;
    if (tab < 0)
        return;
    bom->RenameTab(tab, *run->GetProp(L"Name"));
    UpdateAllViews(nullptr);
}

// --- Undo ---

void CPavinDoc::EmptyForSnapshot()
{
    // The property window is told first, while the run it may be showing still exists.
    if (m_pCurrentRun)
        m_pCurrentRun->NotifyPropWindow(CPropWindowLink::msgGone);
    m_labels.clear();
    CBomViewLink* bom = GetBomView();
    if (bom) {
        // State 1 holds only during the switch to tab 0; afterwards the state is 0, whatever it
        // was before.
        bom->SetTotalsState(1);
        bom->SelectTab(0);
        bom->SetTotalsState(0);
    }
    m_pCurrentRun = nullptr;
    while (!m_runs.empty()) {
        // The grid is looked up by the run's address, so it has to go before the run does.
        if (const int tab = bom ? bom->FindGrid(m_runs.back().get()) : -1; tab >= 0)
            bom->RemoveGrid(tab);
        m_runs.pop_back();
    }
    m_bTempPending = 0;
    while (!m_equipment.empty()) {
        // The scene is handed plain pointers, so a box must leave it before it is destroyed.
        RemoveFromScene(m_equipment.back().get());
        m_equipment.pop_back();
    }
    // Counts down because an empty value removes the property and moves the later ones up;
    // counting upward would skip every second one.
    for (int i = m_props.GetPropCount(); i >= 1; --i)
        m_props.SetPropAt(static_cast<std::uint16_t>(i), std::wstring());
}

// --- Properties, units and totals ---

int CPavinDoc::SetDocProp(const std::wstring& name, const std::wstring& value)
{
    const int result = m_props.SetProp(name, value);
    // Writing the value a property already has marks the document as modified too.
    if (result)
        SetModifiedFlag(true);
    return result;
}

void CPavinDoc::SetUnitSystem(int id)
{
    m_pUnits.reset();
    const CDesignApp* app = CDesignApp::Get();
    const std::span<const CDimUnitEntry> entries = app ? app->GetUnitEntries() : std::span<const CDimUnitEntry>();
    int chosen = -1;
    m_pUnits = CDimension::CreateForNumber(id, entries, &chosen);
    // Records the number CreateForNumber reports, not the one asked for, so the file keeps the
    // system really in use.
    m_nUnitSystemId = chosen;
    // Comes last, so that the runs rename their lengths with the new units in place.
    for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it)
        (*it)->RenameLinearLengths();
}

void CPavinDoc::CopySettingsFrom(CPavinDoc& model)
{
    SetUnitSystem(model.m_nUnitSystemId);
    for (const wchar_t* key : {L"Name", L"Comment"}) {
        const std::wstring* value = model.GetDocProp(key);
        // A property the model lacks is removed here as well, since an empty value means removal.
        SetDocProp(key, value ? *value : std::wstring());
    }
    if (model.m_runs.empty())
        return;
    // The model's first run stands for its whole layout: every run here takes it, and so does the
    // project bill when there is one.
    const CBillOfMaterials& layout = model.m_runs.front()->GetBill();
    for (const auto& run : m_runs) {
        run->GetBill().CopyLayout(layout);
        run->GetBill().NumberItems(1);
    }
    if (CBomViewLink* bom = GetBomView(); bom && !m_runs.empty())
        if (bom->HasProjectGrid()) {
            CBillOfMaterials& project = bom->GetProjectBill();
            project.CopyLayout(layout);
            project.NumberItems(1);
        }
}

// Rebuilds the price lines: the total first, then one line per run in list order. With `fromRuns`
// a run's own m_PriceLine is used if it holds values; otherwise its bill rows are added up. The
// result is 1 only when the final total is above 0 and no run came out at 0 after the coefficient,
// so a single unpriced run, or no run, gives 0.
int CPavinDoc::ComputeTotals(bool fromRuns)
{
    m_priceLines.assign(1, CPriceLine());
    bool allKnown = true;
    for (const auto& run : m_runs) {
        CPriceLine line = fromRuns ? run->m_PriceLine : CPriceLine();
        // A line whose four values add up to 0 counts as not filled in.
        if (line.m_dTotal + line.m_dSale + line.m_dWeight + line.m_dTime == 0.0) {
            AddRowValues(line, run->GetBill(), run.get(), true);
        }
        // Rounded per run before adding, so the total matches the lines shown: with coefficient 1,
        // two runs of 10.004 give 10.00 + 10.00 = 20.00, not 20.01.
        line.m_dSaleCoef = RoundCents(m_fGlobalCoef * line.m_dSale);
        if (line.m_dSaleCoef == 0.0)
            allKnown = false;
        // Fetched again for each run, because the push_back below may move the lines and leave an
        // older reference dangling.
        CPriceLine& total = m_priceLines.front();
        total.m_dTotal += line.m_dTotal;
        total.m_dSale += line.m_dSale;
        total.m_dWeight += line.m_dWeight;
        total.m_dTime += line.m_dTime;
        total.m_dSaleCoef += line.m_dSaleCoef;
        m_priceLines.push_back(line);
    }
    const CDesignApp* app = CDesignApp::Get();
    CBomViewLink* bom = GetBomView();
    if (app && app->GetPackaging() && bom && bom->GetTotalsState() == CBomViewLink::kTotalsWithDetails) {
        CPriceLine total;
        if (bom->HasProjectGrid())
            AddRowValues(total, bom->GetProjectBill(), bom->GetProjectRun(), false);
        total.m_dSaleCoef = RoundCents(m_fGlobalCoef * total.m_dSale);
        m_priceLines.front() = total;
    }
    return m_priceLines.front().m_dSaleCoef > 0.0 && allKnown ? 1 : 0;
}

void CPavinDoc::RepriceEditedRun(CRun& run)
{
    CBomViewLink* bom = GetBomView();
    if (!bom)
        return;
    if (bom->GetTotalsState() == 0) {
        bom->UpdateTotals(false, true);
        return;
    }
    // Emptied so that the old prices do not reach ComputeTotals(true), which takes a run's line as
    // it stands when it holds any values.
    run.m_PriceLine = CPriceLine();
    run.ComputeWeight();
    ComputeTotals(true);
    bom->UpdateTotals(true, false);
}

// Keeps the totals as text properties, the project's in m_props and each run's in its own list.
// Storing must therefore run before those lists are written, and loading after the runs are read.
// Loading returns 0 when the version is below kFileVersion or TotalOK is missing; the totals are
// then computed instead of read.
int CPavinDoc::StoreTotals(bool storing)
{
    CBomViewLink* bom = GetBomView();
    if (storing) {
        SetDocProp(L"TotalOK", qlm::FormatText(L"%d", bom ? bom->GetTotalsState() : 0));
        for (int i = 0; i <= GetRunCount(); ++i) {
            // Index 0 is the project and 3, for example, the run at position 2, as in
            // m_priceLines.
            CObjWithProp& target = i == 0 ? static_cast<CObjWithProp&>(m_props) : *m_runs[static_cast<std::size_t>(i - 1)];
            const CPriceLine* line = GetPriceLine(i);
            const wchar_t* const formats[5] = {L"%.2f", L"%.2f", L"%.3f", L"%.2f", L"%.2f"};
            // Works on a copy because PriceLineFields needs a line it may change. A missing line
            // stores empty texts, which removes totals left from an earlier save.
            CPriceLine copy = line ? *line : CPriceLine();
            const auto fields = PriceLineFields(copy);
            for (int k = 0; k < 5; ++k)
                target.CObjWithProp::SetProp(kTotalKeys[k], line ? qlm::FormatText(formats[k], *fields[k]) : L"");
        }
        return 1;
    }
    const std::wstring* totalOk = GetDocProp(L"TotalOK");
    if (m_nDocVersion < kFileVersion || !totalOk || totalOk->empty()) {
        // The bill view is refreshed only when every run has a price; otherwise it keeps what it
        // shows.
        if (ComputeTotals(true) && bom)
            bom->UpdateTotals(true, false);
        return 0;
    }
    const int state = qlm::ParseIntOrZero(*totalOk);
    if (bom) {
        bom->SetTotalsState(state);
        if (state != 0)
            bom->UpdateTotals(true, false);
    }
    m_priceLines.clear();
    for (int i = 0; i <= GetRunCount(); ++i) {
        const CObjWithProp& source =
            i == 0 ? static_cast<const CObjWithProp&>(m_props) : *m_runs[static_cast<std::size_t>(i - 1)];
        CPriceLine line;
        const auto fields = PriceLineFields(line);
        for (int k = 0; k < 5; ++k) {
            // A total that is missing from the list reads as 0 and does not fail the load.
            const std::wstring* text = source.CObjWithProp::GetProp(kTotalKeys[k]);
            *fields[k] = text ? StrToDouble(*text) : 0.0;
        }
        m_priceLines.push_back(line);
    }
    return 1;
}

const CPriceLine* CPavinDoc::GetPriceLine(int index) const
{
    return index >= 0 && index < GetPriceLineCount() ? &m_priceLines[static_cast<std::size_t>(index)] : nullptr;
}

CPriceLine* CPavinDoc::GetPriceLineForEdit(int index)
{
    return index >= 0 && index < GetPriceLineCount() ? &m_priceLines[static_cast<std::size_t>(index)] : nullptr;
}

void CPavinDoc::EditProjectInfo()
{
    if (CDesignApp* app = CDesignApp::Get())
        app->EditProjectInfo(*this);
}

CPriceCoefWindow* CPavinDoc::GetPriceCoefWindow()
{
    // Made at the first request and then kept. Without an application the result is null, and the
    // next call tries again.
    if (!m_pPriceCoefWindow)
        if (CDesignApp* app = CDesignApp::Get())
            m_pPriceCoefWindow = app->MakePriceCoefWindow(*this);
    return m_pPriceCoefWindow.get();
}

void CPavinDoc::ShowPriceCoefDlg()
{
    if (CPriceCoefWindow* window = GetPriceCoefWindow())
        window->Show();
}

void CPavinDoc::ClosePriceCoefDlg()
{
    // Looks at the member and not through GetPriceCoefWindow, which would make a window just to
    // close it.
    if (m_pPriceCoefWindow)
        m_pPriceCoefWindow->Close();
}

// --- The file ---

void CPavinDoc::Serialize(CArchive& ar)
{
    // The pending elbow lying straight belongs to no saved design; an undo
    // snapshot keeps it.
    if (m_bTempPending && m_nSnapshotMarker != kSnapshotMarker)
        RemovePendingElement();
    if (ar.IsStoring())
        StoreDocument(ar);
    else
        LoadDocument(ar);
}

// Writes the current file version only. LoadBody reads the same fields in the same order, so a
// field added here needs its counterpart there, under a version test that spares older files.
void CPavinDoc::StoreDocument(CArchive& ar)
{
    m_nWideRecords = kFileVersion;
    ar << kFileMarker << kFileVersion;
    // Comes first, so that the property record and the run records below already carry the totals.
    StoreTotals(true);
    m_props.Serialize(ar);
    ar << m_nUnitSystemId << m_nCentreX << m_nCentreY << m_nExtentX << m_nExtentY << m_fScaleX << m_fScaleY;
    ar << static_cast<std::uint16_t>(m_nEditMode);
    for (float bound : m_fBounds)
        ar << bound;
    // Loading skips these two numbers and takes the focus from m_ptFocus, but they have to stay in
    // the record to keep the later fields in place.
    const CPoint projected = m_scene.Project(m_ptFocus);
    ar << static_cast<std::int32_t>(projected.x) << static_cast<std::int32_t>(projected.y);
    // Only the low 16 bits of the directions and the low 8 of the pending state are kept; LoadBody
    // puts them back under the high bits it finds.
    ar << static_cast<std::uint16_t>(m_nAllowedDirs) << static_cast<std::uint8_t>(m_bTempPending);
    ar << m_fBomPrintScale << m_fGlobalCoef;
    m_ptFocus.Serialize(ar);
    ar << m_strNextRunName << static_cast<std::uint32_t>(m_runs.size());
    for (const auto& run : m_runs) {
        // The key stands before the record because loading needs it to create the run that then
        // reads the record.
        ar << FileKeyOfCatalog(run->GetCatalog());
        run->Serialize(ar);
    }
    ar << static_cast<std::int32_t>(FindRun(m_pCurrentRun));

    CBomViewLink* bom = GetBomView();
    const bool project = bom && bom->HasProjectGrid();
    ar << static_cast<std::uint32_t>(bom && bom->FindGrid(nullptr) == 0 ? 1 : 0);
    // Without a project grid an empty rectangle is written, as the reader expects four numbers
    // either way.
    const CRect frame = project ? bom->GetProjectBill().Framing().m_rcZoom : CRect();
    ar << static_cast<std::int32_t>(frame.left) << static_cast<std::int32_t>(frame.top)
       << static_cast<std::int32_t>(frame.right) << static_cast<std::int32_t>(frame.bottom);
    // Without a project run a single zero word takes the place of the labels; loading reads this
    // spot through SerializeRunLabels in both cases.
    if (CRun* projectRun = bom ? bom->GetProjectRun() : nullptr)
        SerializeRunLabels(ar, *projectRun);
    else
        ar << static_cast<std::uint32_t>(0);
    SerializeDocLabels(ar, *this);
    // There must be exactly three angles, as LoadBody reads three.
    for (int angle : m_scene.GetAngles())
        ar << static_cast<std::int32_t>(angle);
}

// Does not return. A path ending in .RUN, in upper or lower case, gets a message box and then
// CUserException; any other path gets an archive exception and no box. The marker is shown as a
// version by splitting off its last two digits: 190 reads as 1.90.
void CPavinDoc::RejectVersion(std::uint16_t marker, const std::wstring& path)
{
    std::wstring text = AfxLoadString(marker < 200 ? kTooOldMessage : kTooNewMessage);
    CLanguageUi::FormatMessageSS(text, qlm::FormatText(L"%d.%d", marker / 100, marker % 100),
                                 qlm::FormatText(L"%d.%d", 6, 0));
    if (CDesignApp* app = CDesignApp::Get())
        app->Beep();
    if (!qlm::EndsWith(qlm::ToUpper(path), L".RUN"))
        ThrowArchiveException(CArchiveException::badFormat, path);
    // The message names the file and is the only one the failed open gives.
    theLanguageUi.MessageBox(qlm::FileNamePart(path) + L"\n" + text, MB_OK | MB_ICONEXCLAMATION);
    throw CUserException();
}

void CPavinDoc::LoadDocument(CArchive& ar)
{
    const std::wstring path = ar.GetFile() ? ar.GetFile()->GetFilePath() : std::wstring();
    std::uint16_t marker = 0;
    ar >> marker;
    // Markers below 200 are refused before any member changes.
    if (marker < 200)
        RejectVersion(marker, path);
    m_nDocVersion = marker;
    m_nWideRecords = 0;
    if (marker >= 511) {
        std::uint32_t version = 0;
        ar >> version;
        // A version is kept in 16 bits: a wider word after a marker beyond
        // ours is no design of a newer program but a file of other bytes.
        if (marker > kFileMarker && version > 0xFFFFu)
            ThrowArchiveException(CArchiveException::badFormat, path);
        if (marker > kFileMarker)
            RejectVersion(marker, path);
        // A second word above 1 is itself the version and replaces the marker. With 0 or 1 the
        // marker stays the version, and the word only goes into m_nWideRecords.
        if (version > 1) {
            m_nDocVersion = static_cast<std::uint16_t>(version);
            m_nWideRecords = 1;
        } else {
            m_nWideRecords = version;
        }
    }
    m_props.Serialize(ar);
    // Whatever standard exception the body raises becomes one bad-format error that names the
    // file. The header and the properties are read outside this, so their errors pass unchanged.
    try {
        LoadBody(ar);
    } catch (const std::exception&) {
        ThrowArchiveException(CArchiveException::badFormat, path);
    }
    // Has to follow the body, because the runs' totals are in the properties read with each run.
    StoreTotals(false);
    if (CCmdTarget* view = GetViewTarget(0))
        view->OnCmdMsg(kSelectModeCommand, CN_COMMAND, nullptr, false);
}

void CPavinDoc::LoadBody(CArchive& ar)
{
    std::uint16_t editMode = 0, allowed = 0;
    std::uint8_t pending = 0;
    std::int32_t skipped = 0;
    ar >> m_nUnitSystemId;
    // Called before any run is read, so the runs load with the units in place; it also replaces
    // the number just read by the one chosen.
    SetUnitSystem(m_nUnitSystemId);
    ar >> m_nCentreX >> m_nCentreY >> m_nExtentX >> m_nExtentY >> m_fScaleX >> m_fScaleY >> editMode;
    // The file has 16 bits of the mode, so the high half in memory is kept: 0x00010003 with a
    // stored 5 becomes 0x00010005.
    m_nEditMode = static_cast<std::int32_t>((static_cast<std::uint32_t>(m_nEditMode) & 0xFFFF0000u) | editMode);
    for (float& bound : m_fBounds)
        ar >> bound;
    ar >> skipped >> skipped >> allowed >> pending;
    m_nAllowedDirs = (m_nAllowedDirs & 0xFFFF0000u) | allowed;
    m_bTempPending = (m_bTempPending & 0xFFFFFF00u) | pending;
    ar >> m_fBomPrintScale >> m_fGlobalCoef;
    m_ptFocus.Serialize(ar);
    std::uint32_t count = 0;
    ar >> m_strNextRunName >> count;
    // Checked against the smallest run record before the loop, which would otherwise create runs
    // for whatever count a damaged file gives.
    CheckCountFits(ar, count, kMinRunRecord);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::wstring key;
        ar >> key;
        std::unique_ptr<CRun> run = CreateRunForFileKey(key);
        CRun* raw = run.get();
        raw->SetDocument(this);
        // The run is listed and knows its document before it reads its record, so anything that
        // looks it up by position meanwhile finds it. `raw` stays valid, since the move passes on
        // only the ownership.
        AddRun(std::move(run));
        raw->Serialize(ar);
    }
    std::int32_t current = 0;
    ar >> current;
    if (current > GetRunCount() - 1)
        current = -1;
    m_pCurrentRun = GetRun(current < 0 ? 0 : current);
    if (current < 0)
        ThrowArchiveException(CArchiveException::badIndex);
    // Waits for all the runs, because the tabs take the run names and the first run sets the
    // columns.
    AddAllBomTabs();

    CBomViewLink* bom = GetBomView();
    // Older files end sooner, so each block is read only from the version that brought it: 490 for
    // the project tab, frame and labels, 491 for the document's labels, 512 for the rotation.
    if (m_nDocVersion >= 490) {
        std::uint32_t projectTab = 0;
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        ar >> projectTab >> left >> top >> right >> bottom;
        if (projectTab && bom)
            bom->SelectTab(0);
        if (bom && bom->HasProjectGrid())
            bom->GetProjectBill().Framing().m_rcZoom = CRect(left, top, right, bottom);
        if (CRun* projectRun = bom ? bom->GetProjectRun() : nullptr) {
            SerializeRunLabels(ar, *projectRun);
        } else {
            // No view to keep them: the labels are read and dropped.
            CRun holder;
            holder.SetDocument(this);
            SerializeRunLabels(ar, holder);
        }
    }
    if (m_nDocVersion >= 491)
        SerializeDocLabels(ar, *this);
    if (m_nDocVersion >= 512) {
        std::int32_t a = 0, b = 0, c = 0;
        ar >> a >> b >> c;
        // The runs' boxes were read under the former rotation, so their projections are out of
        // date until ReprojectBoxes has run.
        m_scene.SetRotation(a, b, c, false, false);
        ReprojectBoxes();
    }
}

void CPavinDoc::ReprojectBoxes()
{
    auto project = [](CDev* dev) {
        if (!dev)
            return;
        // An owner may fill only some of its slots; the empty ones give null and are skipped.
        for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot)
            if (CBox* box = dev->GetBox(slot))
                box->UpdateProjection();
    };
    for (const auto& run : m_runs) {
        project(run->GetStartMarker());
        for (const auto& line : run->GetLinearLines())
            project(line.get());
        for (const auto& dev : run->GetElements())
            project(dev.get());
    }
}

// --- Framework ---

bool CPavinDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    CDesignApp* app = CDesignApp::Get();
    SetUnitSystem(0);
    // Without an application both texts are empty, and setting an empty value adds no property.
    SetDocProp(L"Creator", app ? app->GetUserName() : std::wstring());
    SetDocProp(L"CreationDate", app ? app->GetShortDate() : std::wstring());
    NewRun();
    if (app)
        app->SetIdleUpdate();
    return true;
}

void CPavinDoc::DeleteContents()
{
    // Forgotten first, so that it never points at a run already destroyed. The project properties
    // and the units are not emptied here.
    m_pCurrentRun = nullptr;
    while (!m_runs.empty())
        m_runs.pop_back();
    m_equipment.clear();
    m_labels.clear();
    m_priceLines.clear();
    m_scene.Clear();
}

bool CPavinDoc::OnOpenDocument(const std::wstring& path)
{
    if (!CDocument::OnOpenDocument(path))
        return false;
    if (CDesignApp* app = CDesignApp::Get())
        app->SetIdleUpdate();
    // Cleared last, so that nothing done while opening leaves the design marked as changed.
    SetModifiedFlag(false);
    return true;
}

void CPavinDoc::OnCloseDocument()
{
    CPropWindowLink::Notify(&m_props, CPropWindowLink::msgGone);
    // Held in a local variable, so that the idle update after the base call needs nothing from
    // this document.
    CDesignApp* app = CDesignApp::Get();
    CDocument::OnCloseDocument(); // may delete this document
    if (app)
        app->SetIdleUpdate();
}

// Tells whether the document may be closed. It refuses without asking while m_nToolWaits is above
// 0, and agrees at once when nothing has changed. Cancel refuses, No agrees and drops the changes,
// and Yes agrees only if the save succeeds.
bool CPavinDoc::SaveModified()
{
    if (m_nToolWaits > 0)
        return false;
    if (!IsModified())
        return true;
    // The prompt names the file, else the title, else the standard text for an untitled document.
    std::wstring name = !m_strPathName.empty() ? qlm::FileNamePart(m_strPathName) : m_strTitle;
    if (name.empty())
        name = AfxLoadString(AFX_IDS_UNTITLED);
    const std::wstring prompt = AfxFormatStrings(AfxLoadString(AFX_IDP_ASK_TO_SAVE), {name});
    CDesignApp* app = CDesignApp::Get();
    const int answer = app ? app->AskToSaveChanges(prompt)
                           : theLanguageUi.WndMessageBox(nullptr, prompt, {}, MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        return DoFileSave();
    return true;
}

std::wstring CPavinDoc::ProjectNumberPrefix() const
{
    const std::wstring* number = GetDocProp(L"NumAff");
    // Without a number the result is a lone "_", which is why the callers test for more than one
    // character.
    return (number ? *number : std::wstring()) + L"_";
}

void CPavinDoc::OnFileSaveCommand()
{
    const std::wstring* date = GetDocProp(L"ModificationDate");
    // Copied, because setting the property below changes the very text the pointer leads to.
    const std::wstring oldDate = date ? *date : std::wstring();
    const std::wstring oldTitle = m_strTitle;
    const CDesignApp* app = CDesignApp::Get();
    // Set before the save so that the file carries the new date; a failed save puts the old one
    // back.
    SetDocProp(L"ModificationDate", app ? app->GetShortDate() : std::wstring());
    if (m_strPathName.empty()) {
        const std::wstring prefix = ProjectNumberPrefix();
        // A design that has no file yet gets its project number in front of the title: 44 and
        // Design1 give 44_Design1.
        if (prefix.size() > 1 && prefix != m_strTitle)
            SetTitle(prefix + m_strTitle);
    }
    CPropWindowLink::CloseIfNotPinned();
    if (!DoFileSave()) {
        // An empty old date removes the property again, so a failed first save leaves no date
        // behind.
        SetDocProp(L"ModificationDate", oldDate);
        SetTitle(oldTitle);
    }
}

void CPavinDoc::OnFileSaveAsCommand()
{
    const std::wstring oldTitle = m_strTitle;
    if (m_strPathName.empty()) {
        const std::wstring prefix = ProjectNumberPrefix();
        if (prefix.size() > 1 && prefix != m_strTitle)
            SetTitle(prefix + m_strTitle);
    }
    CPropWindowLink::CloseIfNotPinned();
    ListPictureFiles(0, 0);
    // A save that fails or is cancelled restores the title; otherwise the next attempt would put
    // the number in front twice, as in 44_44_Design1.
    if (!DoSave(std::wstring(), true))
        SetTitle(oldTitle);
}
