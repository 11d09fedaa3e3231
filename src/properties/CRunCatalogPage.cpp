/*
 * Lets the user change a run's catalogue code, rating, neutral option, temperature and colour or
 * stock option. UpdateData(false) makes DoDataExchange load the lists from the run's properties;
 * UpdateData(true) reads the selections back and saves catalogue, rating and neutral, in that
 * order. List items carry indexes into the range's code tables, so a filtered list still leads
 * back to the right code. A new catalogue code replaces the whole run, which is why the save stops
 * there and the replacement is posted when the property window exists. Temperature and option have
 * handlers of their own that write their properties directly.
 */
#include "properties/CRunCatalogPage.h"

#include "app/LanguageWindows.h"
#include "services/CRangeEntry.h"
#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CHost.h"
#include "platform/framework/DataExchange.h"
#include "properties/CPropDialog.h"
#include "properties/CatalogPageRules.h"
#include "properties/PageTexts.h"
#include "properties/PropWindowRules.h"
#include "ranges/CRangeRunPageTraits.h"
#include "runs/CRangeTables.h"
#include "bomdata/CBillOfMaterials.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <typeinfo>

namespace {

using qlm::props::CatalogState;
using qlm::props::CodeList;
using CatalogOption = CRangeRunPageTraits::CatalogOption;

// The wait cursor while the page loads its lists or applies a change.
class WaitCursor {
public:
    // Tied to the scope, so the cursor is put back on every way out of the function that holds it.
    WaitCursor() { AfxGetHost().SetWaitCursor(true); }
    ~WaitCursor() { AfxGetHost().SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The list accessors answer by reference, so their fallback has to outlive the call; hence a
// static list.
const CodeList& Empty()
{
    static const CodeList none;
    return none;
}

// The rating list's item data are indexes into this table. It is empty without range tables or
// ratings, so code that looks up an index checks it against the size first.
const CodeList& Ratings(const CRun& run)
{
    const CRangeTables* tables = run.GetRangeTables();
    return tables && tables->m_bHasRatings ? tables->m_arrRatings : Empty();
}

const CodeList& Neutrals(const CRun& run)
{
    const CRangeTables* tables = run.GetRangeTables();
    return tables && tables->m_bHasNeutrals ? tables->m_arrNeutrals : Empty();
}

// Load adds one temperature item per pair in this order, so the selected item's number is also the
// index of its pair. SelectedFactor and OnTemperature rely on that.
std::vector<CDeratingPair> Pairs(const CRun& run)
{
    const CRangeTables* tables = run.GetRangeTables();
    return tables ? qlm::props::UsedPairs(tables->m_arrDerating) : std::vector<CDeratingPair>();
}

// Replaces the run by a new run of the catalogue code: the new run takes
// over the old one's place, the window shows it after the current message.
void ReplaceRun(CPavinDoc* doc, CRun* old, const std::wstring& code)
{
    // As a posted task this runs later, when the run may have left the document. The pointer is
    // looked up there before anything is read through it.
    if (!doc || doc->FindRun(old) < 0)
        return;
    // The window is held pinned while the runs change places. The user's own setting is kept here
    // and put back once the old run has been reported gone.
    CPropDialog* window = CPropDialog::Get();
    const bool pinned = window && window->IsPinned();
    if (window)
        window->SetPinned(true);
    old->ResetRun(0);
    std::unique_ptr<CRun> owner = CreateRunForCatalog(code, nullptr);
    CRun* fresh = owner.get();
    fresh->TakeOverRun(*old, owner);
    // The grid the new run took over gets the weight column of its range.
    fresh->GetBill().UpdateWeightColumn();
    // The old run sends this notice itself, so it must come before the owner is reset below; after
    // that the old pointer may not be used.
    old->NotifyPropWindow(CPropWindowLink::msgGone);
    if (CPropDialog* shown = CPropDialog::Get())
        shown->SetPinned(pinned);
    // owner holds the old run now.
    if (owner.get() != fresh)
        owner.reset();
    fresh->NotifyPropWindow(CPropWindowLink::msgPostShow);
}

} // namespace

// The catalogue, neutral and rating lists all go through UpdateData(true) and so through Save,
// which compares each selection with the stored code. The rating also changes the current shown
// for the chosen temperature, so that text is renewed afterwards.
CRunCatalogPage::CRunCatalogPage(CRun* run) : CPropPage(kTemplate, run)
{
    MapControl(CBN_SELCHANGE, kCatalog, [this] { UpdateData(true); });
    MapControl(CBN_SELCHANGE, kNeutral, [this] { UpdateData(true); });
    MapControl(CBN_SELCHANGE, kRating, [this] {
        UpdateData(true);
        ShowCurrent();
    });
    MapControl(CBN_SELCHANGE, kTemp, [this] { OnTemperature(); });
    MapControl(EN_KILLFOCUS, kCurrent, [this] { RatingFromCurrent(); });
    MapControl(CBN_SELCHANGE, kOption, [this] { OnOption(); });
}

// Null when the control is missing or is not a combo box, so callers test the result before using
// it.
CComboBox* CRunCatalogPage::List(int id) const { return dynamic_cast<CComboBox*>(GetDlgItem(id)); }

bool CRunCatalogPage::IsStarted() const { return (m_pRun->m_nFlags & CRun::kFlagStarted) != 0; }

// Prepares what depends on the range but not on the lists' contents: it hides the neutral controls
// for a run without that property, and places, fills and selects the option list. Load later
// decides again whether the option is visible.
bool CRunCatalogPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    const auto traits = RunPageTraitsOf(RunProp(L"Catalog"));
    if (RunProp(L"Neutral").empty()) {
        ShowItem(kNeutralLabel, false);
        ShowItem(kNeutral, false);
    }
    CComboBox* option = List(kOption);
    if (traits.catalogOption != CatalogOption::kNone && option) {
        CRect label;
        CRect neutralLabel;
        CRect neutral;
        CRect own;
        if (CWnd* w = GetDlgItem(kOptionLabel)) {
            // Window rectangles come in screen coordinates while SetWindowPos takes the parent's
            // client coordinates, hence the conversion of each one.
            w->GetWindowRect(&label);
            ScreenToClient(&label);
        }
        if (CWnd* w = GetDlgItem(kNeutralLabel)) {
            w->GetWindowRect(&neutralLabel);
            ScreenToClient(&neutralLabel);
        }
        if (CWnd* w = GetDlgItem(kNeutral)) {
            w->GetWindowRect(&neutral);
            ScreenToClient(&neutral);
        }
        option->GetWindowRect(&own);
        ScreenToClient(&own);
        if (CWnd* w = GetDlgItem(kOptionLabel))
            w->SetWindowPos(nullptr, label.left, label.top, neutralLabel.Width(), label.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
        // The option list takes its left edge and size from the neutral list but keeps its own
        // top, so the two line up in one column.
        option->SetWindowPos(nullptr, neutral.left, own.top, neutral.Width(), neutral.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
        option->ResetContent();
        if (traits.catalogOption == CatalogOption::kColour) {
            SetDlgItemText(kOptionLabel, qlm::props::PageText(30084));
            option->AddString(qlm::props::PageText(30085));
            option->AddString(qlm::props::PageText(30086));
            GrowControl(kOption, 2);
            // A stored RAL of 7035 selects the second entry; any other value, or none, selects the
            // first. OnOption writes the property by the same rule.
            option->SetCurSel(qlm::TextToInt(RunProp(L"RAL")) == 7035 ? 1 : 0);
            option->EnableWindow(true);
            const bool shown = qlm::props::ShowsColourOption(qlm::TextToInt(RunProp(L"Calibre")),
                                                             qlm::TextToInt(RunProp(L"Neutral")));
            ShowItem(kOptionLabel, shown);
            ShowItem(kOption, shown);
        } else {
            SetDlgItemText(kOptionLabel, qlm::props::PageText(30265));
            option->AddString(qlm::props::PageText(30266));
            option->AddString(qlm::props::PageText(30267));
            GrowControl(kOption, 2);
            const int stock = qlm::TextToInt(RunProp(L"STOCK"));
            // A stored number other than 0 or 1 has no entry and falls back to the first. A
            // missing property should read as the first entry too, as OnOption stores that entry
            // as empty text.
            option->SetCurSel(stock < 0 || stock > 1 ? 0 : stock);
            ShowItem(kOptionLabel, true);
            ShowItem(kOption, true);
            if (CWnd* rating = GetDlgItem(kRating); rating && GetDlgItem(kNeutral)) {
                CRect r;
                rating->GetWindowRect(&r);
                // SWP_NOMOVE makes the two zeros irrelevant; just the width grows, by that of the
                // rating list. A neutral list 80 wide beside a rating list 60 wide becomes 140.
                GetDlgItem(kNeutral)->SetWindowPos(nullptr, 0, 0, neutral.Width() + r.Width(), neutral.Height(),
                                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    ApplyLanguageFont(this);
    return true;
}

// Adds the entries at the listed indexes and keeps each index as item data, because item numbers
// and table indexes part as soon as an entry is left out. With listed 0, 2 and 5 in an unsorted
// list, item 2 carries index 5. The answer is -1 when the control is missing or the stored code is
// not among the listed entries.
int CRunCatalogPage::FillList(int id, const CodeList& entries, const std::vector<int>& listed,
                              const std::wstring& stored, bool ratingLabels)
{
    CComboBox* list = List(id);
    if (!list)
        return -1;
    list->ResetContent();
    int selected = -1;
    for (int index : listed) {
        const auto& entry = entries[static_cast<std::size_t>(index)];
        const int item =
            list->AddString(ratingLabels ? qlm::props::ShownRatingLabel(entry.second) : entry.second);
        list->SetItemData(item, static_cast<DWORD_PTR>(index));
        if (entry.first == stored)
            selected = item;
    }
    GrowControl(id, std::min(list->GetCount(), 10));
    return selected;
}

// Leaves m_nRating at -1 when the run's rating is not offered for its catalogue, neutral and stock
// option; Load tests for that. The selection in the control itself is set by the callers.
void CRunCatalogPage::FillRatings()
{
    CatalogState state{RunProp(L"Catalog"), qlm::TextToInt(RunProp(L"Calibre")),
                       qlm::TextToInt(RunProp(L"Neutral")), qlm::TextToInt(RunProp(L"STOCK"))};
    const CodeList& ratings = Ratings(*m_pRun);
    m_nRating = FillList(kRating, ratings, qlm::props::ListedRatings(ratings, state), RunProp(L"Calibre"), true);
}

void CRunCatalogPage::Load()
{
    WaitCursor wait;
    // Catalogues.
    m_arrCodes.clear();
    // Stays -1 when the run's code is not among the application's ranges; the replacement of an
    // unlisted rating below is then skipped.
    m_nCatalog = -1;
    const std::wstring catalog = RunProp(L"Catalog");
    const auto traits = RunPageTraitsOf(catalog);
    if (CComboBox* list = List(kCatalog)) {
        list->ResetContent();
        if (const CDesignApp* app = CDesignApp::Get())
            for (const CRangeEntry& range : app->GetRangeEntries()) {
                const int item = list->AddString(qlm::ToUpper(range.m_strId) + L" : " + range.m_strLabel);
                // The codes run parallel to the list's items: SaveCatalog uses the item number as
                // an index here, so the list must keep the order of insertion.
                m_arrCodes.push_back(range.m_strId);
                if (range.m_strId == catalog)
                    m_nCatalog = item;
            }
        GrowControl(kCatalog, std::min(list->GetCount(), 10));
    }
    // Ratings.
    FillRatings();
    CComboBox* ratings = List(kRating);
    if (m_nCatalog >= 0 && m_nRating < 0 && ratings && ratings->GetCount() > 0 &&
        m_pRun->m_nCatalogStatus != 0) {
        // The stored rating is not offered: the run takes the first one
        // listed, as an undo step like every rating change.
        m_nRating = 0;
        TakeUndoStep(kUndoRun);
        // The item data of the first item gives its place in the full table, which need not be 0
        // when the list leaves entries out.
        m_pRun->SetProp(L"Calibre", Ratings(*m_pRun)[ratings->GetItemData(0)].first);
        CPavinDoc* doc = m_pRun->GetDocument();
        // A run not yet started has its ends placed anew for the changed rating before the default
        // straight and the housing size are applied.
        if (!IsStarted() && doc)
            doc->PlaceRunEnds(*m_pRun);
        m_pRun->ApplyDefaultStraight(0);
        m_pRun->ApplyHousingSize(nullptr, 1);
        RefreshViews();
    }
    // Temperatures.
    const std::vector<CDeratingPair> pairs = Pairs(*m_pRun);
    if (CComboBox* temps = List(kTemp)) {
        temps->ResetContent();
        for (const CDeratingPair& pair : pairs)
            temps->AddString(qlm::FormatText(L"%d\u00B0C", static_cast<int>(pair.m_fTemperature)));
        if (!pairs.empty()) {
            temps->SetCurSel(qlm::props::PickTemperature(pairs, RunProp(L"TEMP")));
        }
    }
    // Must precede ShowCurrent, which reads the rating and the temperature from the controls and
    // not from the members.
    if (ratings)
        ratings->SetCurSel(m_nRating);
    if (!pairs.empty())
        ShowCurrent();
    for (int id : {kCurrentLabel, kCurrent, kTempLabel, kTemp, kTempUnit})
        ShowItem(id, !pairs.empty());
    // The option controls start hidden, and the range's traits bring them back below. For the
    // colour option that also depends on rating and neutral, which may have changed since the page
    // was set up.
    ShowItem(kOptionLabel, false);
    ShowItem(kOption, false);
    ShowItem(kExpandButton, false);
    // Neutral options.
    const std::wstring neutral = RunProp(L"Neutral");
    if (!neutral.empty()) {
        CatalogState state{catalog, qlm::TextToInt(RunProp(L"Calibre")), qlm::TextToInt(neutral),
                           qlm::TextToInt(RunProp(L"STOCK"))};
        const CodeList& neutrals = Neutrals(*m_pRun);
        m_nNeutral = FillList(kNeutral, neutrals, qlm::props::ListedNeutrals(neutrals, state), neutral, false);
    }
    if (traits.catalogOption == CatalogOption::kStock) {
        ShowItem(kOptionLabel, true);
        ShowItem(kOption, true);
    } else if (traits.catalogOption == CatalogOption::kColour) {
        const bool shown = qlm::props::ShowsColourOption(qlm::TextToInt(RunProp(L"Calibre")), qlm::TextToInt(neutral));
        ShowItem(kOptionLabel, shown);
        ShowItem(kOption, shown);
    }
}

// Loading comes before the DDX calls, since they need filled lists and the indexes Load sets;
// saving comes after them, since it works from the indexes they read. m_bReady is 0 for the whole
// exchange.
void CRunCatalogPage::DoDataExchange(CDataExchange* pDX)
{
    m_bReady = 0;
    if (!pDX->m_bSaveAndValidate)
        Load();
    DDX_CBIndex(pDX, kCatalog, m_nCatalog);
    DDX_CBIndex(pDX, kRating, m_nRating);
    DDX_CBIndex(pDX, kNeutral, m_nNeutral);
    if (pDX->m_bSaveAndValidate)
        Save();
    m_bReady = 1;
}

void CRunCatalogPage::Save()
{
    // True means the rest must not run: either the run is being replaced, and without a property
    // window already has been, or the choice was turned down.
    if (SaveCatalog())
        return;
    SaveRating();
    SaveNeutral();
}

bool CRunCatalogPage::SaveCatalog()
{
    // An index of -1, for no selection, ends here, as does the code the run already has. Saving
    // another control of the page therefore does not replace the run.
    if (m_nCatalog < 0 || m_nCatalog >= static_cast<int>(m_arrCodes.size()))
        return false;
    const std::wstring code = m_arrCodes[static_cast<std::size_t>(m_nCatalog)];
    if (code == RunProp(L"Catalog"))
        return false;
    // A code without a run class changes and records nothing.
    if (typeid(*CreateRunForCatalog(code, nullptr)) == typeid(CRun)) {
        // Puts the list back on the run's present catalogue, or on no item when that code is not
        // listed.
        const auto it = std::find(m_arrCodes.begin(), m_arrCodes.end(), RunProp(L"Catalog"));
        m_nCatalog = it == m_arrCodes.end() ? -1 : static_cast<int>(it - m_arrCodes.begin());
        if (CComboBox* list = List(kCatalog))
            list->SetCurSel(m_nCatalog);
        return true;
    }
    WaitCursor wait;
    TakeUndoStep(kUndoRun);
    // The replacement deletes the run this page edits: it runs after the
    // current message, and nothing of the page runs after it.
    CPavinDoc* doc = m_pRun->GetDocument();
    // The task gets copies of the document pointer, the run pointer and the code, so it does not
    // need the page, which may be gone by the time it runs.
    CRun* old = m_pRun;
    if (CPropDialog* window = CPropDialog::Get())
        window->PostTask([doc, old, code] { ReplaceRun(doc, old, code); });
    else
        ReplaceRun(doc, old, code);
    return true;
}

// Goes through the item data and not the item number, as the list may show part of the table. No
// selection, or an index outside the table, gives an empty code, which SaveRating takes as nothing
// to do.
std::wstring CRunCatalogPage::SelectedRating() const
{
    const CComboBox* list = List(kRating);
    const int item = list ? list->GetCurSel() : -1;
    const CodeList& ratings = Ratings(*m_pRun);
    if (item < 0)
        return {};
    const std::size_t index = list->GetItemData(item);
    return index < ratings.size() ? ratings[index].first : std::wstring();
}

// Follows the same path as SelectedRating but turns code and label into amperes for ShowCurrent.
int CRunCatalogPage::SelectedAmperes() const
{
    const CComboBox* list = List(kRating);
    const int item = list ? list->GetCurSel() : -1;
    const CodeList& ratings = Ratings(*m_pRun);
    if (item < 0)
        return 0;
    const std::size_t index = list->GetItemData(item);
    return index < ratings.size() ? qlm::props::RatingAmperes(ratings[index].first, ratings[index].second) : 0;
}

// An unchanged rating leaves at once, so saving the page for another control adds no undo step.
// Otherwise the step is taken before the first change, and a started run is reset before the new
// rating is stored.
void CRunCatalogPage::SaveRating()
{
    const std::wstring code = SelectedRating();
    if (code.empty() || code == RunProp(L"Calibre"))
        return;
    WaitCursor wait;
    TakeUndoStep(kUndoRun);
    if (IsStarted())
        m_pRun->ResetRun(1);
    m_pRun->SetProp(L"Calibre", code);
    const std::wstring catalog = RunProp(L"Catalog");
    const auto traits = RunPageTraitsOf(catalog);
    const std::wstring neutral = RunProp(L"Neutral");
    const int rating = qlm::TextToInt(code);
    // The neutral options may depend on the rating, so the list is rebuilt and a fitting item
    // selected. The property is not written here: SaveNeutral, which Save calls next, reads the
    // selection and stores it if it differs.
    if (traits.neutralsFollowRating && !neutral.empty()) {
        const CodeList& neutrals = Neutrals(*m_pRun);
        CatalogState state{catalog, rating, qlm::TextToInt(neutral), 0};
        const std::vector<int> listed = qlm::props::NeutralsForRating(neutrals, state);
        FillList(kNeutral, neutrals, listed, neutral, false);
        m_nNeutral = qlm::props::PickNeutral(neutrals, listed, neutral);
        if (CComboBox* list = List(kNeutral))
            list->SetCurSel(m_nNeutral);
    }
    CPavinDoc* doc = m_pRun->GetDocument();
    // A straightResetRating of 0 means the range has no such rating.
    if (traits.straightResetRating != 0 && rating == traits.straightResetRating) {
        m_pRun->ApplyDefaultStraight(6);
        if (CBomViewLink* bom = doc ? doc->GetBomView() : nullptr)
            bom->UpdateTotals(false, false);
    }
    if (!IsStarted()) {
        if (doc)
            doc->PlaceRunEnds(*m_pRun);
        RefreshViews();
    } else {
        m_pRun->ApplyHousingSize(nullptr, traits.ratingClearsBarLayout ? 4 : 1);
    }
}

void CRunCatalogPage::SaveNeutral()
{
    const std::wstring stored = RunProp(L"Neutral");
    CComboBox* list = List(kNeutral);
    const int item = list ? list->GetCurSel() : -1;
    const CodeList& neutrals = Neutrals(*m_pRun);
    // The test for a negative item also covers a missing list, as item is then -1; it must stay
    // ahead of GetItemData.
    if (stored.empty() || item < 0 || list->GetItemData(item) >= neutrals.size())
        return;
    const std::wstring code = neutrals[list->GetItemData(item)].first;
    const auto traits = RunPageTraitsOf(RunProp(L"Catalog"));
    const int rating = qlm::TextToInt(RunProp(L"Calibre"));
    const int option = qlm::TextToInt(code);
    if (traits.catalogOption == CatalogOption::kColour) {
        // The colour option needs a neutral option of at least 6 here, besides the rule shared
        // with Load.
        const bool shown = qlm::props::ShowsColourOption(rating, option) && option >= 6;
        const bool wasShown = IsItemVisible(kOption);
        ShowItem(kOptionLabel, shown);
        ShowItem(kOption, shown);
        // When the option comes into view, a stored 7035 has to show as the second entry again.
        if (shown && !wasShown && qlm::TextToInt(RunProp(L"RAL")) == 7035)
            if (CComboBox* colour = List(kOption))
                colour->SetCurSel(1);
    }
    if (code != stored) {
        WaitCursor wait;
        TakeUndoStep(kUndoRun);
        m_pRun->SetProp(L"Neutral", code);
        if (m_pRun->m_nState != 0)
            m_pRun->ResetRun(1);
        CPavinDoc* doc = m_pRun->GetDocument();
        if (traits.neutralSetsHousing) {
            if (!IsStarted()) {
                if (doc)
                    doc->PlaceRunEnds(*m_pRun);
            } else {
                m_pRun->ApplyHousingSize(nullptr, 1);
            }
        }
        // Outside 6 to 8 the started run gets housing mode 2: option 5 or 9 does, option 7 does
        // not. A neutralHousingRating of 0 switches the rule off.
        if (traits.neutralHousingRating != 0 && rating == traits.neutralHousingRating && IsStarted() &&
            (option < 6 || option > 8))
            m_pRun->ApplyHousingSize(nullptr, 2);
        const int old = qlm::TextToInt(stored);
        // The rating list is refilled when the change leaves or enters option 6 or 8. Going from 6
        // to 7 refills it, going from 5 to 7 does not.
        if (traits.ratingsFollowNeutral && (old == 6 || old == 8 || option == 6 || option == 8) && old != option)
            FillRatings();
        if (CComboBox* ratings = List(kRating))
            ratings->SetCurSel(m_nRating);
        if (doc)
            doc->RebuildRuns();
    }
    if (CComboBox* again = List(kNeutral))
        again->SetCurSel(item);
    RefreshViews();
}

// 0.0 stands for no usable temperature; RatingFromCurrent then leaves the rating alone.
double CRunCatalogPage::SelectedFactor() const
{
    const CComboBox* temps = List(kTemp);
    const int item = temps ? temps->GetCurSel() : -1;
    const std::vector<CDeratingPair> pairs = Pairs(*m_pRun);
    return item >= 0 && item < static_cast<int>(pairs.size()) ? pairs[static_cast<std::size_t>(item)].m_fFactor
                                                              : 0.0;
}

void CRunCatalogPage::ShowCurrent()
{
    SetDlgItemText(kCurrent, qlm::props::CurrentText(SelectedFactor(), SelectedAmperes()));
}

void CRunCatalogPage::OnTemperature()
{
    ShowCurrent();
    const CComboBox* temps = List(kTemp);
    const int item = temps ? temps->GetCurSel() : -1;
    const std::vector<CDeratingPair> pairs = Pairs(*m_pRun);
    // The temperature is stored as whole degrees with the fraction cut off, the same number the
    // list shows: 35.0 becomes "35".
    if (item >= 0 && item < static_cast<int>(pairs.size()))
        WriteRunProp(L"TEMP", qlm::FormatText(L"%d", static_cast<int>(pairs[static_cast<std::size_t>(item)].m_fTemperature)));
}

// Turns a typed current into a rating: the amperes of all listed ratings are gathered,
// RatingForCurrent picks an item from them and the temperature factor, and UpdateData(true) saves
// it like a choice made by hand.
void CRunCatalogPage::RatingFromCurrent()
{
    const double factor = SelectedFactor();
    CComboBox* list = List(kRating);
    if (factor > 0 && list && list->GetCount() > 0) {
        // Text that is not a number counts 0.
        const int current = qlm::TextToInt(GetDlgItemText(kCurrent));
        std::vector<int> values;
        const CodeList& ratings = Ratings(*m_pRun);
        for (int i = 0; i < list->GetCount(); ++i) {
            const std::size_t index = list->GetItemData(i);
            // An index outside the table still adds a 0, so that positions in values stay equal to
            // item numbers.
            values.push_back(index < ratings.size()
                                 ? qlm::props::RatingAmperes(ratings[index].first, ratings[index].second)
                                 : 0);
        }
        list->SetCurSel(qlm::props::RatingForCurrent(values, current, factor));
        UpdateData(true);
    }
    // Replaces the typed text by the current of the selected rating, also when no rating could be
    // worked out.
    ShowCurrent();
}

void CRunCatalogPage::OnOption()
{
    const CComboBox* option = List(kOption);
    const int item = option ? option->GetCurSel() : -1;
    const auto traits = RunPageTraitsOf(RunProp(L"Catalog"));
    if (traits.catalogOption == CatalogOption::kColour) {
        WriteRunProp(L"RAL", item == 1 ? L"7035" : L"");
    } else if (traits.catalogOption == CatalogOption::kStock) {
        // The first entry is stored as empty text and the second as "1".
        const std::wstring stock = item > 0 ? qlm::FormatText(L"%d", item) : std::wstring();
        if (stock != RunProp(L"STOCK")) {
            m_pRun->SetProp(L"STOCK", stock);
            m_pRun->ResetRun(1);
        }
        // The stock option takes part in choosing the listed ratings and neutrals. The lists are
        // therefore loaded again first, and then the selections that came out of it are saved.
        UpdateData(false);
        UpdateData(true);
    }
}

void CRunCatalogPage::OnOK()
{
    const CWnd* focus = CWnd::GetFocus();
    // With the focus in the current field, OK works out the rating from the typed value and stops
    // there; the base class is not reached.
    if (focus && focus == GetDlgItem(kCurrent)) {
        RatingFromCurrent();
        return;
    }
    CPropPage::OnOK();
}
