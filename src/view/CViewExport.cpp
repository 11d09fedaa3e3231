#include "view/CViewExport.h"

#include "document/CDesignApp.h"
#include "document/CDesignViewLink.h"
#include "document/CPavinDoc.h"
#include "document/ViewExportNames.h"
#include "bom/CDxfRecorder.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CView.h"
#include "platform/core/CommonDialogFlags.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "services/CLanguageUi.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr UINT kViewSaveTitle = 61454;
constexpr UINT kOutsidePattern = 30160;
constexpr const wchar_t* kPictureFilter = L"jpg (*.jpg)|*.jpg|bmp (*.bmp)|*.bmp||";
constexpr const wchar_t* kDrawingFilter = L"dxf (*.dxf)|*.dxf||";

std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    return slash != std::wstring::npos && slash > 0 ? path.substr(0, slash + 1) : std::wstring();
}

std::wstring ExtensionOf(const std::wstring& path)
{
    const std::wstring stem = view_export::WithoutExtension(path);
    return stem.size() < path.size() ? path.substr(stem.size() + 1) : std::wstring();
}

} // namespace

void CViewExport::Export(const CRect& region, bool drawing)
{
    CDesignViewLink* view = m_doc.GetDesignView();
    if (!view)
        return;
    const std::wstring path = AskPath(drawing);
    if (path.empty())
        return;
    if (drawing) {
        ExportDrawing(*view, path);
        return;
    }
    const CDesignApp* app = CDesignApp::Get();
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(path), ignored);
    const bool jpeg = qlm::ToUpper(ExtensionOf(path)) != L"BMP";

    // The view as its window shows it (as exports draw it with [Design]
    // AffBW), the whole view up to the title block's corner unless a region
    // was given.
    const bool exporting = app && app->ExportsInBlackAndWhite();
    CBitmap painted;
    CRect titleBlock;
    if (!view->PaintPicture(painted, titleBlock, exporting))
        return;
    CRect rect = region;
    if (rect.top == rect.bottom && rect.left == rect.right) {
        if (titleBlock.Height() >= 1)
            rect = CRect(0, 0, titleBlock.right - 1, titleBlock.bottom - 1);
        else
            rect = CRect(CPoint(0, 0), painted.GetSize());
    }
    // The corners are inclusive: the picture is one pixel wider and higher
    // than the rectangle, its last row and column on the white frame.
    rect.NormalizeRect();
    rect.right += 1;
    rect.bottom += 1;
    // Only what lies inside the painted view is copied (a copy reaching
    // past its source copies nothing); the rest of the picture is white.
    CRect inside;
    if (!inside.IntersectRect(rect, CRect(CPoint(0, 0), painted.GetSize())))
        return;
    CClientDC screen(m_doc.GetView(0));
    if (!SavePicture(screen, painted, rect, inside, path, jpeg))
        if (CHost* host = CHost::Current())
            host->Beep();
}

std::wstring CViewExport::AskPath(bool drawing) const
{
    const CDesignApp* app = CDesignApp::Get();
    const wchar_t* filter = drawing ? kDrawingFilter : kPictureFilter;
    for (;;) {
        CFileDialog dialog(false, std::wstring(filter).substr(0, 3), m_doc.ProposeViewExportName(drawing),
                           OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter);
        dialog.m_ofn.title = AfxLoadString(kViewSaveTitle);
        const std::wstring folder = FolderOf(m_doc.GetPathName());
        dialog.m_ofn.initialDir = !folder.empty() ? folder : app ? app->GetDocumentsDir() : std::wstring();
        if (dialog.DoModal() != IDOK)
            return {};
        const std::wstring path = dialog.GetPathName();
        if (view_export::FollowsDocumentName(m_doc.GetPathName(), path))
            return path;
        std::wstring question = AfxLoadString(kOutsidePattern);
        CLanguageUi::FormatMessageS(question, path);
        if (theLanguageUi.MessageBox(question, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
            return path;
    }
}

bool CViewExport::SavePicture(CDC& screen, CBitmap& painted, const CRect& rect, const CRect& inside,
                              const std::wstring& path, bool jpeg)
{
    CDC source;
    CDC target;
    CBitmap picture;
    if (rect.Width() <= 0 || rect.Height() <= 0 || !source.CreateCompatibleDC(&screen) ||
        !target.CreateCompatibleDC(&screen) || !picture.CreateCompatibleBitmap(&screen, rect.Width(), rect.Height()))
        return false;
    CBitmap* oldSource = source.SelectObject(&painted);
    CBitmap* oldTarget = target.SelectObject(&picture);
    target.FillSolidRect(CRect(0, 0, rect.Width(), rect.Height()), RGB(255, 255, 255));
    target.BitBlt(inside.left - rect.left, inside.top - rect.top, inside.Width(), inside.Height(), &source, inside.left,
                  inside.top, SRCCOPY);
    // A white frame along the picture's border.
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = target.SelectObject(&white);
    target.SelectStockObject(NULL_BRUSH);
    target.Rectangle(0, 0, rect.Width(), rect.Height());
    target.SelectObject(oldPen);
    source.SelectObject(oldSource);
    target.SelectObject(oldTarget);
    return picture.SaveToFile(path, jpeg ? PictureFormat::Jpeg : PictureFormat::Bmp, 100);
}

// The drawing: the recorder is opened on the chosen file and the view
// repainted as exports draw it; the scene drawing records that repaint
// and closes the recorder, which writes the file. The view then shows
// itself normally again.
void CViewExport::ExportDrawing(CDesignViewLink& view, const std::wstring& path)
{
    CDxfRecorder& recorder = CDxfRecorder::Get();
    if (!recorder.Open(path))
        return;
    CDesignApp* app = CDesignApp::Get();
    if (app)
        app->SetWaitCursor(true);
    CBitmap painted;
    CRect titleBlock;
    view.PaintPicture(painted, titleBlock, true);
    // A repaint that never reached the scene drawing (a view that
    // cannot paint) still ends the recording and writes what it holds.
    recorder.Close();
    if (app)
        app->SetWaitCursor(false);
    m_doc.UpdateAllViews(nullptr);
}
