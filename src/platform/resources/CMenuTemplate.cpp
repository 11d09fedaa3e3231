/*
 * Converts a menu image to a tree of items and back, one recursive call per popup level. The popup
 * and end bits live only in the image: ReadLevel turns them into the popup member and the end of a
 * vector, and WriteLevel derives them again from these.
 */
#include "platform/resources/CMenuTemplate.h"

#include "platform/resources/CImageReader.h"
#include "platform/resources/CImageWriter.h"
#include "platform/resources/TemplateStyles.h"

namespace {

constexpr int kMaxDepth = 32;

bool ReadLevel(CImageReader& in, std::vector<CMenuItemTemplate>& items, int depth)
{
    // The menu bar is depth 0. The limit keeps a damaged image from driving the recursion until
    // the stack runs out.
    if (depth > kMaxDepth)
        return false;
    while (true) {
        CMenuItemTemplate item;
        std::uint16_t option = 0;
        if (!in.ReadWord(option))
            return false;
        item.popup = (option & MF_POPUP) != 0;
        item.flags = static_cast<std::uint16_t>(option & ~(MF_POPUP | MF_END));
        // A popup has no id word in the image, so its id stays 0.
        if (!item.popup && !in.ReadWord(item.id))
            return false;
        if (!in.ReadText(item.text))
            return false;
        if (item.popup && !ReadLevel(in, item.items, depth + 1))
            return false;
        items.push_back(std::move(item));
        // The end bit is tested on the raw option, as item.flags no longer has it. A last popup's
        // own items have been read by now, so only this level ends.
        if (option & MF_END)
            return true;
    }
}

void WriteLevel(CImageWriter& out, const std::vector<CMenuItemTemplate>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // The flags member can be set freely by callers, so both structural bits are cleared and
        // set again from popup and the position.
        auto option = static_cast<std::uint16_t>(item.flags & ~(MF_POPUP | MF_END));
        if (item.popup)
            option |= MF_POPUP;
        if (i + 1 == items.size())
            option |= MF_END;
        out.WriteWord(option);
        if (!item.popup)
            out.WriteWord(item.id);
        out.WriteText(item.text);
        if (item.popup) {
            // Without an item there would be no end bit, and a reader would take the parent's next
            // items for the popup's. The default item is a separator.
            if (item.items.empty())
                WriteLevel(out, {CMenuItemTemplate{}});
            else
                WriteLevel(out, item.items);
        }
    }
}

const CMenuItemTemplate* FindIn(const std::vector<CMenuItemTemplate>& items, std::uint16_t id)
{
    for (const auto& item : items) {
        // Popups and separators never match, so searching for 0 does not return a separator.
        if (!item.popup && !item.IsSeparator() && item.id == id)
            return &item;
        if (item.popup) {
            if (const auto* found = FindIn(item.items, id))
                return found;
        }
    }
    return nullptr;
}

} // namespace

const CMenuItemTemplate* CMenuTemplate::FindCommand(std::uint16_t id) const
{
    return FindIn(items, id);
}

std::optional<CMenuTemplate> CMenuTemplate::Parse(std::span<const std::uint8_t> image)
{
    CImageReader in(image);
    std::uint16_t version = 0;
    std::uint16_t offset = 0;
    if (!in.ReadWord(version) || !in.ReadWord(offset) || version != 0)
        return std::nullopt;
    // The offset is the number of bytes between the header and the first item; they are read only
    // to move past them.
    std::vector<std::uint8_t> skipped;
    if (!in.ReadBytes(offset, skipped))
        return std::nullopt;
    CMenuTemplate menu;
    if (!ReadLevel(in, menu.items, 0))
        return std::nullopt;
    return menu;
}

std::vector<std::uint8_t> CMenuTemplate::Build() const
{
    CImageWriter out;
    out.WriteWord(0);
    out.WriteWord(0);
    if (!items.empty())
        WriteLevel(out, items);
    return out.Take();
}
