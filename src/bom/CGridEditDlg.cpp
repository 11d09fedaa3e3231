/*
 * Sets up the editor laid over a grid cell. The constructor turns the rectangle into screen
 * coordinates, writes a dialog template from it in memory and hands the parsed result to the
 * dialog base; if parsing yields nothing, that step is skipped. Once the windows exist,
 * OnInitDialog attaches the edit, sets font and size and shows the text, which DoDataExchange
 * carries between m_strText and the edit.
 */
#include "bom/CGridEditDlg.h"

#include "bom/CGridControl.h"

#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CStockObjects.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WindowStyles.h"

namespace {

constexpr std::uint32_t kGridDialogStyle = 0xC6000001; // pop-up, clipping, absolute position
constexpr std::uint32_t kEditStyle = 0x500100C4;   // visible child tab stop, multi-line, auto scrolling

class CGridTemplateWriter {
public:
    explicit CGridTemplateWriter(CGridEditDlg::Template& bytes) : m_bytes(bytes) {}
    void Word(int value)
    {
        // A value of -5 becomes 0xFFFB, stored low byte first as FB FF, so a negative screen
        // position keeps its sign.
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
    CGridEditDlg::Template& m_bytes;
    std::size_t m_pos = 0;
};

} // namespace

CGridEditDlg::CGridEditDlg(const CRect& rect, const LOGFONT& font, COLORREF colour, int alignment,
                           CGridControl* grid)
    : m_rect(rect), m_colour(colour), m_nAlign(alignment), m_pGrid(grid)
{
    if (grid)
        grid->ClientToScreen(&m_rect);
    m_font.CreateFontIndirect(&font);
    m_template = BuildTemplate(m_rect, alignment);
    if (std::optional<CDialogSpec> spec = ParseDialogSpec(m_template))
        InitModalIndirect(*spec);
    MapMessage(WM_CTLCOLOREDIT, &CGridEditDlg::OnCtlColorEdit);
}

// The dialog's fields take 24 bytes and the edit's 26, which fills kTemplateSize exactly; an added
// field needs a larger size. At 24 the edit starts on the four-byte boundary the template format
// requires.
CGridEditDlg::Template CGridEditDlg::BuildTemplate(const CRect& rect, int alignment)
{
    Template bytes{};
    CGridTemplateWriter out(bytes);
    out.DWord(kGridDialogStyle);
    out.DWord(0);
    out.Word(1);
    out.Word(rect.left);
    out.Word(rect.top);
    out.Word(rect.Width());
    out.Word(rect.Height());
    out.Word(0); // no menu
    out.Word(0); // the standard dialog class
    out.Word(0); // no title
    std::uint32_t editStyle = kEditStyle;
    if (alignment == 1)
        editStyle |= ES_CENTER;
    else if (alignment == 2)
        editStyle |= ES_RIGHT;
    out.DWord(editStyle);
    out.DWord(0);
    out.Word(0);
    out.Word(0);
    out.Word(rect.Width());
    out.Word(rect.Height());
    out.Word(static_cast<int>(kEditId));
    out.Word(0xFFFF);
    out.Word(0x0081); // the edit class
    out.Word(0);      // no title
    out.Word(0);      // no creation data
    return bytes;
}

bool CGridEditDlg::OnInitDialog()
{
    if (!m_edit.HasWindow())
        SubclassDlgItem(static_cast<int>(kEditId), &m_edit);
    // The edit first: the dialog cannot be smaller than what it holds.
    m_edit.SetFont(&m_font, false);
    m_edit.SetWindowPos(nullptr, 0, 0, m_rect.Width(), m_rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    SetFont(&m_font, false);
    MoveWindow(m_rect, false);
    CDialog::OnInitDialog(); // shows the text
    // The text must already be in the edit for this to select all of it.
    m_edit.SetSel(0, -1);
    m_edit.SetFocus();
    // False tells the dialog manager that the focus has already been set here.
    return false;
}

bool CGridEditDlg::OnEraseBkgnd(CDC*)
{
    return true; // the edit covers the dialog
}

void CGridEditDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, static_cast<int>(kEditId), m_strText);
}

LRESULT CGridEditDlg::OnCtlColorEdit(WPARAM wParam, LPARAM)
{
    if (auto* dc = reinterpret_cast<CDC*>(wParam))
        dc->SetTextColor(m_colour);
    // The returned brush paints the edit's background; the text colour goes through the device
    // context.
    return reinterpret_cast<LRESULT>(CStockObjects::Get(WHITE_BRUSH));
}
