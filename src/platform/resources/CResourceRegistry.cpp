/*
 * Keeps the images in one sorted map under a recursive mutex. MakeKey normalises a type and name
 * for storing and for lookup alike. The Load methods go through CopyImage and ParseCopy, so the
 * lock is held only while the bytes are copied and the parsing works on a private copy; FindImage
 * instead exposes the stored bytes.
 */
#include "platform/resources/CResourceRegistry.h"

#include "platform/base/TextUtil.h"
#include "platform/resources/CStringTableBlock.h"

CResourceRegistry::Key CResourceRegistry::MakeKey(ResourceType type, const CNameOrOrdinal& name)
{
    Key key;
    key.type = static_cast<std::uint16_t>(type);
    // Ordinals sort after texts, as the system enumerates them.
    key.isOrdinal = name.IsOrdinal();
    // This is 0 for a text. Keys compare member by member with the ordinal before the text, so
    // equal zeros let texts sort alphabetically.
    key.ordinal = name.Ordinal();
    // Upper case makes lookups ignore letter case; EnumNames therefore returns texts in upper
    // case.
    if (!name.IsOrdinal())
        key.text = qlm::ToUpper(name.Text());
    return key;
}

void CResourceRegistry::Add(ResourceType type, const CNameOrOrdinal& name, std::vector<std::uint8_t> image)
{
    std::lock_guard lock(m_mutex);
    // Replacing an image frees the old bytes, so a span got earlier from FindImage for this entry
    // is no longer valid.
    m_images[MakeKey(type, name)] = std::move(image);
}

std::vector<CNameOrOrdinal> CResourceRegistry::EnumNames(ResourceType type) const
{
    std::lock_guard lock(m_mutex);
    std::vector<CNameOrOrdinal> names;
    const auto wanted = static_cast<std::uint16_t>(type);
    Key first;
    first.type = wanted;
    // A key with only the type set sorts before all others of that type, so the walk starts at its
    // first entry and ends where the type changes.
    for (auto it = m_images.lower_bound(first); it != m_images.end() && it->first.type == wanted; ++it) {
        if (it->first.isOrdinal)
            names.emplace_back(it->first.ordinal);
        else
            names.emplace_back(it->first.text);
    }
    return names;
}

bool CResourceRegistry::Contains(ResourceType type, const CNameOrOrdinal& name) const
{
    std::lock_guard lock(m_mutex);
    return m_images.contains(MakeKey(type, name));
}

std::span<std::uint8_t> CResourceRegistry::FindImage(ResourceType type, const CNameOrOrdinal& name)
{
    // This lock ends on return. A caller must take Mutex() before the call and keep it, or an Add
    // could replace the image under the span.
    std::lock_guard lock(m_mutex);
    auto it = m_images.find(MakeKey(type, name));
    if (it == m_images.end())
        return {};
    return std::span<std::uint8_t>(it->second);
}

std::optional<std::vector<std::uint8_t>> CResourceRegistry::CopyImage(ResourceType type,
                                                                      const CNameOrOrdinal& name) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_images.find(MakeKey(type, name));
    if (it == m_images.end())
        return std::nullopt;
    // The copy is made before the lock is released.
    return it->second;
}

namespace {

// T needs a static Parse that takes the bytes. A missing image and one that Parse rejects both
// give nothing.
template <typename T>
std::optional<T> ParseCopy(const std::optional<std::vector<std::uint8_t>>& image)
{
    if (!image)
        return std::nullopt;
    return T::Parse(*image);
}

} // namespace

std::optional<CDialogTemplate> CResourceRegistry::LoadDialog(const CNameOrOrdinal& name) const
{
    return ParseCopy<CDialogTemplate>(CopyImage(ResourceType::Dialog, name));
}

std::optional<CMenuTemplate> CResourceRegistry::LoadMenu(const CNameOrOrdinal& name) const
{
    return ParseCopy<CMenuTemplate>(CopyImage(ResourceType::Menu, name));
}

std::optional<CAcceleratorTable> CResourceRegistry::LoadAccelerators(const CNameOrOrdinal& name) const
{
    return ParseCopy<CAcceleratorTable>(CopyImage(ResourceType::Accelerator, name));
}

std::optional<CToolBarTemplate> CResourceRegistry::LoadToolBar(const CNameOrOrdinal& name) const
{
    return ParseCopy<CToolBarTemplate>(CopyImage(ResourceType::ToolBar, name));
}

std::optional<std::wstring> CResourceRegistry::LoadString(std::uint16_t id) const
{
    // String 100 is in block 7 (100 / 16 + 1) at index 4.
    auto block = ParseCopy<CStringTableBlock>(CopyImage(ResourceType::String, CStringTableBlock::BlockId(id)));
    if (!block)
        return std::nullopt;
    std::wstring& text = block->strings[CStringTableBlock::IndexInBlock(id)];
    if (text.empty())
        return std::nullopt;
    // The text refers into the local block, so without the move it would be copied.
    return std::move(text);
}
