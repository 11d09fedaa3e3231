/*
 * Turns a dialog image into an editable CDialogTemplate and back. Parse walks the image once
 * through a CImageReader, header first and then ReadItem for each control, and gives up at the
 * first field that fails. Build sends the same fields in the same order through a CImageWriter, so
 * a change to one side's order or conditions needs the same change on the other.
 */
#include "platform/resources/CDialogTemplate.h"

#include "platform/resources/CImageReader.h"
#include "platform/resources/CImageWriter.h"
#include "platform/resources/TemplateStyles.h"

#include <algorithm>

namespace {

// The && chain is the layout: fields are read strictly left to right and the first failure stops
// the rest. An item may then be half filled, which does no harm because Parse drops the whole
// dialog.
bool ReadItem(CImageReader& in, CDialogItemTemplate& item)
{
    std::uint16_t extra = 0;
    return in.AlignDword() && in.ReadDword(item.style) && in.ReadDword(item.exStyle) && in.ReadShort(item.x) &&
           in.ReadShort(item.y) && in.ReadShort(item.cx) && in.ReadShort(item.cy) && in.ReadWord(item.id) &&
           in.ReadNameOrOrdinal(item.windowClass) && in.ReadNameOrOrdinal(item.text) && in.ReadWord(extra) &&
           in.ReadBytes(extra, item.creationData);
}

} // namespace

bool CDialogTemplate::HasFont() const
{
    return (style & DS_SETFONT) != 0;
}

CDialogItemTemplate* CDialogTemplate::FindItem(std::uint16_t id)
{
    // With duplicate ids the first item wins. The pointer goes into the vector, so adding or
    // removing items can invalidate it.
    auto it = std::find_if(items.begin(), items.end(), [id](const CDialogItemTemplate& i) { return i.id == id; });
    return it == items.end() ? nullptr : &*it;
}

const CDialogItemTemplate* CDialogTemplate::FindItem(std::uint16_t id) const
{
    // Casting const away is sound here because the other overload only searches and changes
    // nothing.
    return const_cast<CDialogTemplate*>(this)->FindItem(id);
}

std::optional<CDialogTemplate> CDialogTemplate::Parse(std::span<const std::uint8_t> image)
{
    CImageReader in(image);
    CDialogTemplate dialog;
    std::uint16_t count = 0;
    if (!in.ReadDword(dialog.style) || !in.ReadDword(dialog.exStyle) || !in.ReadWord(count) ||
        !in.ReadShort(dialog.x) || !in.ReadShort(dialog.y) || !in.ReadShort(dialog.cx) || !in.ReadShort(dialog.cy))
        return std::nullopt;
    // The extended form begins with the version 1 and the signature 0xFFFF.
    if ((dialog.style & 0xFFFF) == 1 && (dialog.style >> 16) == 0xFFFF)
        return std::nullopt;
    if (!in.ReadNameOrOrdinal(dialog.menu) || !in.ReadNameOrOrdinal(dialog.windowClass) ||
        !in.ReadText(dialog.caption))
        return std::nullopt;
    if (dialog.HasFont() && (!in.ReadWord(dialog.pointSize) || !in.ReadText(dialog.faceName)))
        return std::nullopt;
    // Every item takes at least 24 bytes: a count beyond the image is damage.
    if (std::size_t{count} * 24 > in.Remaining() + 3)
        return std::nullopt;
    // The size check above bounds this allocation: a count of 65535 would need 1572840 bytes of
    // items. ReadItem still checks each field exactly.
    dialog.items.resize(count);
    for (auto& item : dialog.items) {
        if (!ReadItem(in, item))
            return std::nullopt;
    }
    return dialog;
}

std::vector<std::uint8_t> CDialogTemplate::Build() const
{
    CImageWriter out;
    out.WriteDword(style);
    out.WriteDword(exStyle);
    // The count is capped at what 16 bits hold, and the loop below stops at the same limit, so the
    // count matches the items written.
    out.WriteWord(static_cast<std::uint16_t>(std::min<std::size_t>(items.size(), 0xFFFF)));
    out.WriteShort(x);
    out.WriteShort(y);
    out.WriteShort(cx);
    out.WriteShort(cy);
    out.WriteNameOrOrdinal(menu);
    out.WriteNameOrOrdinal(windowClass);
    out.WriteText(caption);
    if (HasFont()) {
        out.WriteWord(pointSize);
        out.WriteText(faceName);
    }
    for (std::size_t i = 0; i < items.size() && i < 0xFFFF; ++i) {
        const auto& item = items[i];
        // Padding goes before an item, not after it, so the image may end off a 4-byte boundary.
        out.AlignDword();
        out.WriteDword(item.style);
        out.WriteDword(item.exStyle);
        out.WriteShort(item.x);
        out.WriteShort(item.y);
        out.WriteShort(item.cx);
        out.WriteShort(item.cy);
        out.WriteWord(item.id);
        out.WriteNameOrOrdinal(item.windowClass);
        out.WriteNameOrOrdinal(item.text);
        std::size_t extra = std::min<std::size_t>(item.creationData.size(), 0xFFFF);
        out.WriteWord(static_cast<std::uint16_t>(extra));
        out.WriteBytes(std::span(item.creationData).first(extra));
    }
    return out.Take();
}
