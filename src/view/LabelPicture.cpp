#include "view/LabelPicture.h"

#include "bom/CDxfRecorder.h"
#include "document/CPavinDoc.h"
#include "platform/base/PathUtil.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBmpCodec.h"
#include "platform/framework/CDC.h"
#include "platform/framework/GdiConstants.h"
#include "view/CLabelEx.h"

#include <cstdint>
#include <cstring>

namespace label_picture {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

std::uint32_t Le32(std::string_view bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// The file of the path, else the same name in the document's folder.
std::optional<std::wstring> Locate(const std::wstring& path, const CPavinDoc* doc)
{
    if (!path.empty() && qlm::FileExists(path))
        return path;
    const std::wstring name = qlm::FileNamePart(path);
    const std::wstring folder = doc ? qlm::FolderPart(doc->GetPathName()) : std::wstring();
    if (name.empty() || folder.empty())
        return std::nullopt;
    return qlm::FindFileNoCase(folder, name);
}

} // namespace

std::optional<CPixelImage> Decode(std::string_view bytes)
{
    if (bytes.size() < kFileHeader + kInfoHeader)
        return std::nullopt;
    if (Le16(bytes, 0) != 0x4D42 || Le16(bytes, 6) != 0 || Le16(bytes, 8) != 0 || Le32(bytes, 14) != kInfoHeader)
        return std::nullopt;
    const auto width = static_cast<std::int32_t>(Le32(bytes, 18));
    const auto height = static_cast<std::int32_t>(Le32(bytes, 22));
    const long long w = width < 0 ? -static_cast<long long>(width) : width;
    const long long h = height < 0 ? -static_cast<long long>(height) : height;
    if (w == 0 || h == 0 || w * h > kMaxPixels)
        return std::nullopt;
    return CBmpCodec::ReadFile(bytes);
}

std::wstring FailureText(const std::wstring& path) { return qlm::FileNamePart(path) + L" !"; }

const CPixelImage* Picture(CLabelEx& label)
{
    if (label.m_strPicturePath != label.m_strText || !label.m_bPictureTried) {
        label.m_bPictureTried = true;
        label.m_pPicture.reset();
        const std::optional<std::wstring> found = Locate(label.m_strText, label.GetDocument());
        if (found && *found != label.m_strText && qlm::FileExists(*found))
            label.m_strText = *found;
        label.m_strPicturePath = label.m_strText;
        std::error_code error;
        const auto size = found ? std::filesystem::file_size(qlm::ToFsPath(*found), error) : 0;
        if (found && !error && size <= kMaxFileBytes)
            if (const auto bytes = qlm::ReadFileBytes(*found))
                if (auto image = Decode(*bytes))
                    label.m_pPicture = std::make_shared<const CPixelImage>(std::move(*image));
    }
    return label.m_pPicture.get();
}

CRect Measure(CLabel& label, CDC& dc, CPoint topLeft, CSize printed)
{
    auto* picture = dynamic_cast<CLabelEx*>(&label);
    const CPixelImage* image = picture ? Picture(*picture) : nullptr;
    if (!image) {
        const CSize size = dc.GetTextExtent(FailureText(label.m_strText));
        return CRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy);
    }
    if (printed.cx > 0 && printed.cy > 0)
        return CRect(topLeft.x, topLeft.y, topLeft.x + printed.cx, topLeft.y + printed.cy);
    const long long w = static_cast<long long>(image->Width()) * picture->m_clrText / 100 + 2;
    const long long h = static_cast<long long>(image->Height()) * picture->m_clrBack / 100 + 2;
    return CRect(topLeft.x, topLeft.y, topLeft.x + static_cast<int>(w), topLeft.y + static_cast<int>(h));
}

void Draw(CLabel& label, CDC& dc, const CRect& rect)
{
    if (CDxfRecorder::Get().IsRecording())
        return;
    auto* picture = dynamic_cast<CLabelEx*>(&label);
    const CPixelImage* image = picture ? Picture(*picture) : nullptr;
    if (!image) {
        dc.TextOut(rect.left, rect.top, FailureText(label.m_strText));
        return;
    }
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    CBitmap bitmap;
    CDC source;
    if (!bitmap.CreateFromImage(*image) || !source.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = source.SelectObject(&bitmap);
    if (inner.Width() == image->Width() && inner.Height() == image->Height()) {
        dc.BitBlt(inner.left, inner.top, inner.Width(), inner.Height(), &source, 0, 0, SRCCOPY);
    } else {
        dc.SetStretchBltMode(HALFTONE);
        dc.StretchBlt(inner.left, inner.top, inner.Width(), inner.Height(), &source, 0, 0, image->Width(),
                      image->Height(), SRCCOPY);
    }
    source.SelectObject(old);
}

} // namespace label_picture
