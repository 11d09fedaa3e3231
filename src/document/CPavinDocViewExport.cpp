// The design view exported as a picture (BMP or JPEG) beside the document,
// and the list of the pictures exported so.

#include "document/CPavinDoc.h"

#include "services/CLanguageUi.h"
#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "document/CDesignViewLink.h"
#include "document/CPictureList.h"
#include "document/ViewExportNames.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CView.h"
#include "platform/framework/CommonDialogFlags.h"
#include "platform/framework/FrameworkText.h"
#include "platform/framework/MessageBoxFlags.h"
#include "bomdata/CBillOfMaterials.h"
#include "runs/CRun.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr UINT kProjectText = 30043;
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

std::wstring CPavinDoc::ProposeViewExportName(bool drawing) const
{
    std::wstring subject;
    const CBomViewLink* bom = GetBomView();
    if (bom && bom->FindGrid(nullptr) == 0) {
        subject = AfxLoadString(kProjectText);
    } else if (m_pCurrentRun) {
        const std::wstring* name = m_pCurrentRun->GetProp(L"Name");
        subject = view_export::FileNameText(name ? *name : std::wstring());
    }
    return view_export::ProposedName(GetTitle(), subject, m_nViewPreset, drawing);
}

void CPavinDoc::ExportView(const CRect& region, int drawing)
{
    CDesignViewLink* view = GetDesignView();
    if (!view)
        return;
    const std::wstring path = AskViewExportPath(drawing != 0);
    if (path.empty())
        return;
    if (drawing != 0) {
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
    CClientDC screen(GetView(0));
    if (!SavePicture(screen, painted, rect, inside, path, jpeg))
        if (CHost* host = CHost::Current())
            host->Beep();
}

std::wstring CPavinDoc::AskViewExportPath(bool drawing) const
{
    const CDesignApp* app = CDesignApp::Get();
    const wchar_t* filter = drawing ? kDrawingFilter : kPictureFilter;
    for (;;) {
        CFileDialog dialog(false, std::wstring(filter).substr(0, 3), ProposeViewExportName(drawing),
                           OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter);
        dialog.m_ofn.title = AfxLoadString(kViewSaveTitle);
        const std::wstring folder = FolderOf(GetPathName());
        dialog.m_ofn.initialDir = !folder.empty() ? folder : app ? app->GetDocumentsDir() : std::wstring();
        if (dialog.DoModal() != IDOK)
            return {};
        const std::wstring path = dialog.GetPathName();
        if (view_export::FollowsDocumentName(GetPathName(), path))
            return path;
        std::wstring question = AfxLoadString(kOutsidePattern);
        CLanguageUi::FormatMessageS(question, path);
        if (theLanguageUi.MessageBox(question, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
            return path;
    }
}

bool CPavinDoc::SavePicture(CDC& screen, CBitmap& painted, const CRect& rect, const CRect& inside,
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

std::wstring CPavinDoc::ListPictureFiles(int n, int runIndex)
{
    CPictureList& list = CPictureList::Get();
    if (n >= 1)
        return list.Find(n, runIndex);
    if (n != -2)
        list.Clear();
    const std::wstring& document = GetPathName();
    if (document.size() < 4 || qlm::ToUpper(document.substr(document.size() - 4)) != L".RUN")
        return L"0";
    const std::filesystem::path stemPath(document.substr(0, document.size() - 4));
    const std::wstring stem = stemPath.filename().wstring();
    const std::wstring upperStem = qlm::ToUpper(stem);
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(stemPath.parent_path().empty() ? "." : stemPath.parent_path(), error),
         end;
         !error && it != end; it.increment(error)) {
        const std::wstring name = it->path().filename().wstring();
        if (qlm::ToUpper(name).compare(0, upperStem.size(), upperStem) == 0)
            files.push_back(it->path());
    }
    // A stable order whatever the file system lists first.
    std::sort(files.begin(), files.end());
    int count = 0;
    for (const std::filesystem::path& file : files) {
        const std::wstring name = file.filename().wstring();
        const std::wstring upper = qlm::ToUpper(name);
        const bool picture = upper.size() >= 4 && (upper.ends_with(L".JPG") || upper.ends_with(L".BMP"));
        if (!picture)
            continue;
        const std::wstring rest = name.substr(stem.size());
        const std::wstring trimmed = qlm::Trim(rest);
        if (trimmed.size() > 4 && trimmed.front() != L'-')
            continue;
        int run = 0;
        if (!trimmed.empty() && trimmed.front() == L'-') {
            const std::wstring after = qlm::Trim(std::wstring_view(trimmed).substr(1));
            for (int i = GetRunCount(); i >= 1 && run == 0; --i) {
                const std::wstring* runName = GetRun(i - 1)->GetProp(L"Name");
                const std::wstring wanted = runName ? qlm::Trim(*runName) : std::wstring();
                if (wanted.empty() || after.compare(0, wanted.size(), wanted) != 0)
                    continue;
                // Blanks may stand before the "-" of a suffix ("B - top.jpg").
                const std::wstring follow = qlm::TrimLeft(std::wstring_view(after).substr(wanted.size()));
                if (follow.empty() || follow.front() == L'-' || follow.front() == L'.')
                    run = i;
            }
        }
        ++count;
        if (n == -2)
            std::filesystem::remove(file, error);
        else
            list.Add(file.wstring(), run);
    }
    return std::to_wstring(count);
}

void CPavinDoc::UpdateWeightColumns()
{
    for (const auto& run : m_runs)
        run->GetBill().UpdateWeightColumn();
}
