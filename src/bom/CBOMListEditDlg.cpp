/*
 * Edits a text in place with a combo box that covers a rectangle of the grid and offers the run's
 * device labels. The constructor turns the rectangle into screen coordinates, builds a dialog
 * template in memory and hands it to the modal dialog. OnInitDialog then fills the box and sizes
 * its list, and data exchange carries the text between the box and m_strText, so the text has to
 * be set before the dialog runs.
 */
#include "bom/CBOMListEditDlg.h"

#include "platform/framework/CClientDC.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CStockObjects.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/Messages.h"
#include "platform/framework/WindowStyles.h"
#include "runs/CRun.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::uint32_t kDialogStyle = 0xC6000001; // pop-up, clipping, absolute position
constexpr std::uint32_t kComboStyle = 0x50210440;  // visible child tab stop, scrolled list, any height
constexpr int kComboClass = 0x0085;
constexpr int kFrameAllowance = 6; // the combo box's borders round the open list

// Writes the template's fields one after another, low byte first as Windows expects: 0xC6000001
// becomes 01 00 00 C6. Template must have room for all that BuildTemplate writes.
class CTemplateWriter {
public:
    explicit CTemplateWriter(CBOMListEditDlg::Template& bytes) : m_bytes(bytes) {}
    void Word(int value)
    {
        const auto v = static_cast<std::uint16_t>(value);
        m_bytes[m_pos++] = static_cast<std::uint8_t>(v & 0xFF);
        m_bytes[m_pos++] = static_cast<std::uint8_t>(v >> 8);
    }
    void DWord(std::uint32_t value)
    {
        Word(static_cast<int>(value & 0xFFFF));
        Word(static_cast<int>(value >> 16));
    }

private:
    CBOMListEditDlg::Template& m_bytes;
    std::size_t m_pos = 0;
};

} // namespace

CBOMListEditDlg::CBOMListEditDlg(const CRect& rect, const LOGFONT& font, COLORREF colour, CRun* run, CWnd* grid)
    : m_rect(rect), m_lf(font), m_colour(colour), m_pRun(run), m_pGrid(grid)
{
    // The rectangle comes in the grid's client coordinates, but the pop-up is placed on the
    // screen. This must precede BuildTemplate, which copies the position.
    if (grid)
        grid->ClientToScreen(&m_rect);
    m_font.CreateFontIndirect(&m_lf);
    m_template = BuildTemplate(m_rect);
    if (std::optional<CDialogSpec> spec = ParseDialogSpec(m_template))
        InitModalIndirect(*spec, grid);
    MapMessage(WM_CTLCOLOREDIT, &CBOMListEditDlg::OnCtlColor);
}

// Lays out a DLGTEMPLATE with one control. The header takes 24 bytes, so the control starts on the
// multiple of four that Windows requires, without padding; a title would shift it. The control
// takes 26 more.
CBOMListEditDlg::Template CBOMListEditDlg::BuildTemplate(const CRect& rect)
{
    Template bytes{};
    CTemplateWriter out(bytes);
    out.DWord(kDialogStyle);
    out.DWord(0);
    out.Word(1);
    out.Word(rect.left);
    out.Word(rect.top);
    out.Word(rect.Width());
    out.Word(rect.Height());
    out.Word(0); // no menu
    out.Word(0); // the standard dialog class
    out.Word(0); // no title
    out.DWord(kComboStyle);
    out.DWord(0);
    out.Word(0);
    out.Word(0);
    out.Word(rect.Width());
    out.Word(rect.Height());
    out.Word(static_cast<int>(kComboId));
    // Marks the next word as the number of a predefined window class instead of a class name.
    out.Word(0xFFFF);
    out.Word(kComboClass);
    out.Word(0); // no title
    out.Word(0); // no creation data
    return bytes;
}

// Room for one line more than there are labels, up to kVisibleItems; an empty list still gets one
// line.
int CBOMListEditDlg::DropDownHeight(int itemHeight, int count)
{
    return itemHeight * std::min(kVisibleItems, std::max(count, 0) + 1);
}

int CBOMListEditDlg::MeasureItemHeight(CWnd& combo) const
{
    CClientDC dc(&combo);
    TEXTMETRIC metrics;
    if (dc.HasBackend()) {
        CFont* old = dc.SelectObject(const_cast<CFont*>(&m_font));
        const bool measured = dc.GetTextMetrics(&metrics);
        // The old font goes back in before the device context is destroyed, so m_font isn't left
        // selected in it.
        if (old)
            dc.SelectObject(old);
        if (measured && metrics.tmHeight > 0)
            return metrics.tmHeight;
    }
    // Without a screen to measure on: the font's character height.
    return m_lf.lfHeight != 0 ? std::abs(m_lf.lfHeight) : 16;
}

bool CBOMListEditDlg::OnInitDialog()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kComboId)));
    if (!combo)
        return CDialog::OnInitDialog();
    combo->SetFont(&m_font, false);
    SetFont(&m_font, false);
    MoveWindow(m_rect, false);
    combo->ResetContent();
    // Passing true starts the walk through the labels and false continues it; a null pointer ends
    // it.
    if (m_pRun)
        for (const std::wstring* label = m_pRun->NextDeviceLabel(true); label; label = m_pRun->NextDeviceLabel(false))
            combo->AddString(*label);
    combo->SetCurSel(-1);
    m_nItemHeight = MeasureItemHeight(*combo);
    const int listHeight = DropDownHeight(m_nItemHeight, combo->GetCount());
    // A combo box's height includes its open list. A cell 20 high with 3 labels of 16 pixels needs
    // 20 + 64 + 6 = 90, if kVisibleItems is at least 4.
    combo->SetWindowPos(nullptr, 0, 0, m_rect.Width(), m_rect.Height() + listHeight + kFrameAllowance,
                        SWP_NOMOVE | SWP_NOZORDER);
    CDialog::OnInitDialog(); // shows the text
    combo->SetWindowText(m_strText);
    combo->SetFocus();
    // Selects the whole text, so typing replaces it.
    combo->SetEditSel(0, -1);
    // False tells the dialog manager that the focus is already set; true would let it choose the
    // focus itself.
    return false;
}

bool CBOMListEditDlg::OnEraseBkgnd(CDC*)
{
    return true; // the combo box covers the dialog
}

void CBOMListEditDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, static_cast<int>(kComboId), m_strText);
}

LRESULT CBOMListEditDlg::OnCtlColor(WPARAM wParam, LPARAM)
{
    // The message carries a CDC pointer here rather than a device context handle; the text takes
    // the colour given to the constructor, over a white background.
    if (auto* dc = reinterpret_cast<CDC*>(wParam))
        dc->SetTextColor(m_colour);
    return reinterpret_cast<LRESULT>(CStockObjects::Get(WHITE_BRUSH));
}
