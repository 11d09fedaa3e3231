#include "view/CChildFrame.h"

#include "bom/CBomPlaceholderView.h"
#include "platform/framework/CCreateContext.h"

namespace {

// The rows' first heights; the design view keeps two thirds as the window
// grows or shrinks.
constexpr int kDesignRowHeight = 300;
constexpr int kBomRowHeight = 150;

} // namespace

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;

void CChildFrame::SetPrompt(UINT promptId)
{
    m_nPromptId = promptId;
    SetMessageText(promptId);
}

CViewFactory CChildFrame::BomViewClass() const
{
    return CreateObjectOf<CBomPlaceholderView>();
}

bool CChildFrame::OnCreateClient(CCreateContext* context)
{
    if (!context || !context->m_newViewClass)
        return CMDIChildWnd::OnCreateClient(context);
    if (!m_wndSplitter.CreateStatic(this, 2, 1))
        return false;
    m_wndSplitter.SetProportionalResize(true);
    return m_wndSplitter.CreateView(0, 0, context->m_newViewClass, CSize(0, kDesignRowHeight), context) &&
           m_wndSplitter.CreateView(1, 0, BomViewClass(), CSize(0, kBomRowHeight), context);
}
