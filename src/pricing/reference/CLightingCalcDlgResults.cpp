// The luminaire of the lighting wizard (its list, its reading and its
// picture) and the calculation with its result fields.

#include "pricing/reference/CLightingCalcDlg.h"

#include "app/CQuillmarApp.h"
#include "platform/base/PathUtil.h"
#include "platform/dbf/CDbfRelation.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "services/DbfOpen.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBmpCodec.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CStatic.h"
#include "pricing/reference/LightingText.h"
#include "pricing/shared/PricingRecords.h"

#include <algorithm>
#include <limits>

namespace {

// SelectLuminaire hides all of these before it looks at the selection and shows them again only
// for a valid luminaire while page 2 is current.
constexpr int kDetails[] = {CLightingCalcDlg::IDC_DESCRIPTION, CLightingCalcDlg::IDC_TUBE,
                            CLightingCalcDlg::IDC_TUBE_LABEL,  CLightingCalcDlg::IDC_POWER,
                            CLightingCalcDlg::IDC_POWER_LABEL, CLightingCalcDlg::IDC_BALLAST,
                            CLightingCalcDlg::IDC_BALLAST_LABEL};

} // namespace

std::optional<CLuminaireTable> CLightingCalcDlg::LoadLuminaires()
{
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app)
        return std::nullopt;
    return CLuminaireTable::Load(app->m_code4, m_strDbfDir);
}

// An empty reference, a table that does not open and a refused query all give an empty list, so
// the caller cannot tell them from a reference without rules.
std::vector<CLightingTapOffRow> CLightingCalcDlg::LoadTapOffRules(const std::wstring& reference)
{
    std::vector<CLightingTapOffRow> rows;
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app || reference.empty())
        return rows;
    qlm::CDbfTable* table = OpenTableChecked(app->m_code4, qlm::JoinPath(m_strDbfDir, L"REF_COFF.DBF"));
    if (!table)
        return rows;
    {
        // The inner block ends the relation's life before the table it was built on is closed
        // below.
        qlm::CDbfRelation relation(*table);
        // Any code other than kSuccess ends the loop, so rows read before the end or an error are
        // kept.
        if (relation.SetQuery(LightingTapOffQuery(reference)) == qlm::dbf::kSuccess)
            for (int rc = relation.Top(); rc == qlm::dbf::kSuccess; rc = relation.Skip(1))
                rows.push_back({ReadPricingField(*table, "REF1"), ReadPricingField(*table, "REF2"),
                                ReadPricingInt(*table, "FCT")});
    }
    app->m_code4.Close(table);
    return rows;
}

void CLightingCalcDlg::FillLuminaireList()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LIST1));
    if (!list)
        return;
    list->ResetContent();
    // The table stays in m_table because SelectLuminaire later reads the chosen luminaire's group
    // from it.
    m_table = LoadLuminaires();
    m_entries = m_table ? m_table->Entries() : std::vector<CLuminaireEntry>();
    for (const CLuminaireEntry& entry : m_entries) {
        // The record number goes to the index AddString returns, since a sorted list may place the
        // name elsewhere than at the end.
        const int index = list->AddString(entry.m_strName);
        list->SetItemData(index, static_cast<DWORD_PTR>(entry.m_nRecord));
    }
}

// With reload the chosen record is read into m_luminaire; without it the values already there are
// only shown again. Without a usable selection, the list, the flux field and the picture path are
// all cleared.
void CLightingCalcDlg::SelectLuminaire(bool reload)
{
    for (int id : kDetails)
        ShowItem(id, false);
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LIST1));
    m_nLuminaire = list ? list->GetCurSel() : -1;
    // A selection index of 0 or more implies that list is not null. Record 0 stands for no
    // luminaire, so it fails the test below.
    const long record = m_nLuminaire >= 0 ? static_cast<long>(list->GetItemData(m_nLuminaire)) : 0;
    bool valid = m_nLuminaire >= 0 && record > 0;
    if (valid && reload) {
        CQuillmarApp* app = CQuillmarApp::Get();
        const CLuminaireTable::MessageText messages = [app](unsigned id) {
            return app ? app->GetLanguageText(std::to_wstring(id)) : std::wstring();
        };
        // A missing table or a failed read sends a selected entry down the clearing branch too, so
        // the list never keeps a luminaire whose data was not loaded.
        valid = m_table && m_table->ReadGroup(record, list->GetLBText(m_nLuminaire), messages, m_luminaire);
    }
    if (valid) {
        SetDlgItemText(IDC_DESCRIPTION, m_luminaire.m_strDescription);
        SetDlgItemText(IDC_TUBE, m_luminaire.m_strTube);
        SetDlgItemText(IDC_POWER, m_luminaire.m_strPower);
        SetDlgItemText(IDC_BALLAST, m_luminaire.m_strBallast);
        for (int id : kDetails)
            ShowItem(id, m_nPage == 2);
        // WriteResults uses this same control for the achieved illuminance, so what it shows
        // depends on which of the two ran last.
        WriteFieldValue(IDC_MAINTENANCE, m_luminaire.m_nFlux, 'd');
        EnableItem(IDC_MAINTENANCE, true);
        m_strPicturePath = CLuminaireTable::PicturePath(m_strDbfDir, m_luminaire.m_strPicture);
    } else {
        if (list)
            list->SetCurSel(-1);
        m_nLuminaire = -1;
        // Changing an edit's text can send its change notification before the call returns, so the
        // flag has to be up for the whole call.
        m_bUpdating = true;
        SetDlgItemText(IDC_MAINTENANCE, L"");
        m_bUpdating = false;
        EnableItem(IDC_MAINTENANCE, false);
        m_strPicturePath.clear();
    }
    // The picture is loaded during painting, so a repaint is all that a new or cleared path needs.
    if (CWnd* frame = GetDlgItem(IDC_PICTURE))
        frame->Invalidate();
}

void CLightingCalcDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (id != IDC_PICTURE || !item || !item->pDC) {
        CDialog::OnDrawItem(id, item);
        return;
    }
    DrawLuminairePicture(item->pDC, item->rcItem);
}

// Reads and decodes the file on every paint. If any step fails, the frame stays plain white.
void CLightingCalcDlg::DrawLuminairePicture(CDC* dc, const CRect& frame)
{
    if (m_nPage != 2 || m_nLuminaire < 0) {
        dc->FillSolidRect(frame, GetControlBackColour() == kDefaultColour ? RGB(223, 240, 224)
                                                                          : GetControlBackColour());
        return;
    }
    dc->FillSolidRect(frame, RGB(255, 255, 255));
    if (m_strPicturePath.empty())
        return;
    const std::optional<std::string> bytes = qlm::ReadFileBytes(m_strPicturePath);
    const std::optional<CPixelImage> image = bytes ? CBmpCodec::ReadFile(*bytes) : std::nullopt;
    CBitmap bitmap;
    CDC memory;
    if (!image || !bitmap.CreateFromImage(*image) || !memory.CreateCompatibleDC(dc))
        return;
    // At its own size, centred at least a pixel from the edges, clipped to
    // the frame less two pixels.
    CRect inside = frame;
    inside.DeflateRect(2, 2);
    // In a frame 200 wide starting at 0, an image 100 wide starts at x 50. One 300 wide would
    // start at -50 and is held at 1; its width is cut to 197 (198 - 1), left becomes 2, and 196
    // columns are copied from source column 1 on.
    const int x = std::max(frame.left + 1, frame.left + (frame.Width() - image->Width()) / 2);
    const int y = std::max(frame.top + 1, frame.top + (frame.Height() - image->Height()) / 2);
    const int width = std::max(0, std::min<int>(image->Width(), inside.right - x));
    const int height = std::max(0, std::min<int>(image->Height(), inside.bottom - y));
    const int left = std::max(x, static_cast<int>(inside.left));
    const int top = std::max(y, static_cast<int>(inside.top));
    CBitmap* old = memory.SelectObject(&bitmap);
    dc->BitBlt(left, top, width - (left - x), height - (top - y), &memory, left - x, top - y, SRCCOPY);
    memory.SelectObject(old);
}

// Takes the direction from the check box rather than from m_room, so a calculation follows what
// the dialog shows.
CLightingRoom CLightingCalcDlg::CalcRoom() const
{
    CLightingRoom room = m_room;
    room.m_bInTheWidth = IsDlgButtonChecked(IDC_IN_THE_WIDTH) == BST_CHECKED;
    return room;
}

// Text that gives no number counts as 0, and the value is clamped before it is narrowed: -3
// becomes 0 and 3000000000 becomes 2147483647.
int CLightingCalcDlg::ReadCount(int control) const
{
    const std::optional<std::int64_t> value = ParseLightingField(GetDlgItemText(control), m_chDecimal, 'd');
    return static_cast<int>(std::clamp<std::int64_t>(value.value_or(0), 0, std::numeric_limits<int>::max()));
}

void CLightingCalcDlg::FillCountList(int control, int count)
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(control));
    if (!list)
        return;
    m_bUpdating = true;
    // ResetContent also empties the edit part of a drop-down combo box, so the typed text is saved
    // here and put back after the refill.
    const std::wstring text = list->GetWindowText();
    list->ResetContent();
    const auto [from, to] = LightingListRange(count);
    // A range that starts at 0 or below ends the loop at once and leaves the list empty.
    for (int n = from; n <= to && n > 0; ++n)
        list->AddString(std::to_wstring(n));
    list->SetWindowText(text);
    m_bUpdating = false;
}

// Flag 1 calculates counts from the figure in IDC_WIDTH and refills both count lists; without it
// the counts typed in the dialog are used and the other flags are ignored. Flag 2 adopts the
// calculated counts, and flag 4 swaps the held ones. If 4 runs of 6 are held, 1 | 4 leaves 6 runs
// of 4, whatever was calculated.
void CLightingCalcDlg::Compute(int flags)
{
    const CLightingRoom room = CalcRoom();
    const CLightingCalc calc(room, m_luminaire);
    m_dSuspension = calc.SuspensionRatio();
    m_dIndex = calc.RoomIndex();
    m_dUtilance = calc.Utilance();
    if (flags & 1) {
        const std::optional<std::int64_t> asked = ParseLightingField(GetDlgItemText(IDC_WIDTH), m_chDecimal, 'd');
        const CLightingCount count = calc.Count(std::max<std::int64_t>(asked.value_or(0), 0));
        m_nTotalFlux = count.m_nTotalFlux;
        FillCountList(IDC_WALL, count.m_nRuns);
        FillCountList(IDC_FLOOR, count.m_nPerRun);
        if (flags & 2) {
            m_nRuns = count.m_nRuns;
            m_nPerRun = count.m_nPerRun;
        }
        if (flags & 4)
            std::swap(m_nRuns, m_nPerRun);
    } else {
        m_nRuns = ReadCount(IDC_WALL);
        m_nPerRun = ReadCount(IDC_FLOOR);
    }
    // The layout uses the counts now held, not the calculated ones, so spacings and illuminance
    // match the counts that WriteResults shows.
    const CLightingSpacing spacing = calc.Layout(m_nRuns, m_nPerRun);
    m_nAchieved = spacing.m_nIlluminance;
    m_nRunSpacing = spacing.m_nRunSpacing;
    m_nLightSpacing = spacing.m_nLightSpacing;
    WriteResults();
    if (CWnd* finish = GetDlgItem(IDC_FINISH); finish && finish->IsWindowVisible()) {
        finish->SetFocus();
        SetDefID(IDC_FINISH);
    }
}

// Writes the held results and blanks the fields that have no meaning for the current counts.
void CLightingCalcDlg::WriteResults()
{
    auto clear = [this](int id) {
        m_bUpdating = true;
        SetDlgItemText(id, L"");
        m_bUpdating = false;
    };
    // Widened before multiplying, as two int counts can exceed an int: 100000 by 100000 is
    // 10000000000.
    const std::int64_t luminaires = std::int64_t{m_nRuns} * m_nPerRun;
    WriteFieldValue(IDC_CEILING, luminaires, 'd');
    WriteFieldValue(IDC_WALL, m_nRuns, 'd');
    // The gap to the wall is half the spacing, so 3000 between runs leaves 1500 at the wall. A
    // single run has a wall gap but no neighbour, hence the separate limits of 1 and 2.
    if (m_nRuns >= 1)
        WriteFieldValue(IDC_RUN_WALL, m_nRunSpacing / 2, 'f');
    else
        clear(IDC_RUN_WALL);
    if (m_nRuns >= 2)
        WriteFieldValue(IDC_RUN_SPACING, m_nRunSpacing, 'f');
    else
        clear(IDC_RUN_SPACING);
    WriteFieldValue(IDC_FLOOR, m_nPerRun, 'd');
    if (m_nPerRun >= 1)
        WriteFieldValue(IDC_LIGHT_WALL, m_nLightSpacing / 2, 'f');
    else
        clear(IDC_LIGHT_WALL);
    if (m_nPerRun >= 2)
        WriteFieldValue(IDC_LIGHT_SPACING, m_nLightSpacing, 'f');
    else
        clear(IDC_LIGHT_SPACING);
    if (luminaires > 0 && m_nAchieved > 0)
        WriteFieldValue(IDC_MAINTENANCE, m_nAchieved, 'd');
    else
        clear(IDC_MAINTENANCE);
}

// The direction is stored in m_room as well, although CalcRoom reads the check box again for the
// calculation.
void CLightingCalcDlg::OnInTheWidth()
{
    const bool across = IsDlgButtonChecked(IDC_IN_THE_WIDTH) == BST_CHECKED;
    m_room.m_bInTheWidth = across;
    if (auto* layout = dynamic_cast<CStatic*>(GetDlgItem(IDC_LAYOUT)))
        layout->SetBitmap(across ? IDB_RUNS_ACROSS : IDB_RUNS_ALONG);
    // Leaving out flag 2 keeps the counts the user had and only exchanges runs with luminaires per
    // run.
    Compute(1 | 4);
}
