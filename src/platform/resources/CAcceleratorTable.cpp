/*
 * Converts an accelerator table between its binary image, four words an entry, and a list of
 * entries. The end mark exists only in the image: parsing strips it and building sets it by
 * position, so entries can be added or reordered freely.
 */
#include "platform/resources/CAcceleratorTable.h"

#include "platform/resources/CImageReader.h"
#include "platform/resources/CImageWriter.h"
#include "platform/resources/TemplateStyles.h"

std::optional<CAcceleratorTable> CAcceleratorTable::Parse(std::span<const std::uint8_t> image)
{
    CImageReader in(image);
    CAcceleratorTable table;
    while (true) {
        CAccelerator entry;
        std::uint16_t padding = 0;
        // The image must reach an entry marked last; running out of words before that, as with an
        // empty image, rejects the whole table.
        if (!in.ReadWord(entry.flags) || !in.ReadWord(entry.key) || !in.ReadWord(entry.id) || !in.ReadWord(padding))
            return std::nullopt;
        bool last = (entry.flags & ACCEL_LAST) != 0;
        entry.flags = static_cast<std::uint16_t>(entry.flags & ~ACCEL_LAST);
        table.entries.push_back(entry);
        if (last)
            return table;
    }
}

std::vector<std::uint8_t> CAcceleratorTable::Build() const
{
    CImageWriter out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto flags = static_cast<std::uint16_t>(entries[i].flags & ~ACCEL_LAST);
        if (i + 1 == entries.size())
            flags |= ACCEL_LAST;
        out.WriteWord(flags);
        out.WriteWord(entries[i].key);
        out.WriteWord(entries[i].id);
        out.WriteWord(0);
    }
    return out.Take();
}
