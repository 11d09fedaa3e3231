// The name proposed for the design view's picture or drawing, the list of
// the pictures exported beside the document, and the grids' weight columns.

#include "document/CPavinDoc.h"

#include "document/CBomViewLink.h"
#include "document/CPictureList.h"
#include "document/ViewExportNames.h"
#include "platform/base/TextUtil.h"
#include "platform/core/FrameworkText.h"
#include "bomdata/CBillOfMaterials.h"
#include "runs/CRun.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr UINT kProjectText = 30043;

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
