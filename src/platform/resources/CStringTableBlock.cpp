/*
 * Reads and writes the 16 strings of a block in index order.
 */
#include "platform/resources/CStringTableBlock.h"

#include "platform/resources/CImageReader.h"
#include "platform/resources/CImageWriter.h"

std::optional<CStringTableBlock> CStringTableBlock::Parse(std::span<const std::uint8_t> image)
{
    CImageReader in(image);
    CStringTableBlock block;
    for (auto& text : block.strings) {
        // An empty string still takes its length word, so a block is at least 32 bytes long.
        if (!in.ReadCountedText(text))
            return std::nullopt;
    }
    return block;
}

std::vector<std::uint8_t> CStringTableBlock::Build() const
{
    CImageWriter out;
    for (const auto& text : strings)
        out.WriteCountedText(text);
    return out.Take();
}
