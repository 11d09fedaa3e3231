/*
 * Loads, builds, looks up and saves the tags of one table's index. Read turns the bytes of a file
 * into tag images through CCdxFile, Create gets them from CCdxTag::Build, and both pass them to
 * AddTag, which makes the live tags. A tag refers back to the index and sets its dirty flag when
 * its entries change; Save uses that flag to decide whether the file has to be written.
 */
#include "platform/dbf/CCdxIndex.h"

#include "platform/base/PathUtil.h"
#include "platform/dbf/CCdxFile.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfBytes.h"


namespace qlm {


std::unique_ptr<CCdxIndex> CCdxIndex::Read(CDbfTable& table, const std::wstring& path, std::string* problem)
{
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        if (problem)
            *problem = "cannot read the index";
        return nullptr;
    }
    auto fill = [&table](const CCdxTagDef& def) { return CCdxTag::FillFor(table, def); };
    std::optional<std::vector<CCdxTagImage>> images = CCdxFile::Decode(*bytes, fill, problem);
    if (!images)
        return nullptr;
    auto index = std::make_unique<CCdxIndex>(table);
    index->m_path = path;
    const auto count = static_cast<std::uint32_t>(table.RecCount());
    for (CCdxTagImage& image : *images) {
        // Entries for records the table does not have cannot be followed.
        CCdxTagImage kept;
        kept.def = image.def;
        kept.keyLength = image.keyLength;
        kept.fill = image.fill;
        kept.keys.reserve(image.keys.size());
        for (std::size_t i = 0; i < image.Count(); ++i) {
            // Record numbers start at 1: with three records, entries for 0 and 4 are dropped and 1
            // to 3 kept. Dropping does not mark the index dirty.
            if (image.recNos[i] >= 1 && image.recNos[i] <= count) {
                kept.keys.append(image.KeyAt(i));
                kept.recNos.push_back(image.recNos[i]);
            }
        }
        index->AddTag(std::move(kept));
    }
    return index;
}

std::unique_ptr<CCdxIndex> CCdxIndex::Create(CDbfTable& table, const std::wstring& path,
                                             const std::vector<CCdxTagDef>& tags, std::string* problem)
{
    auto index = std::make_unique<CCdxIndex>(table);
    index->m_path = path;
    for (const CCdxTagDef& def : tags) {
        if (index->Tag(def.name)) {
            if (problem)
                *problem = "tag " + def.name + " given twice";
            return nullptr;
        }
        std::optional<CCdxTagImage> image = CCdxTag::Build(table, def, problem);
        if (!image)
            return nullptr;
        index->AddTag(std::move(*image));
    }
    // New tags are not stale, so without this Save would return true before writing the file.
    index->m_dirty = true;
    if (!index->Save(problem))
        return nullptr;
    return index;
}

CCdxTag* CCdxIndex::Tag(std::string_view name) const
{
    for (const auto& tag : m_tags)
        if (dbf::SameNameNoCase(tag->Name(), name))
            return tag.get();
    return nullptr;
}

CCdxTag* CCdxIndex::AddTag(CCdxTagImage image)
{
    // The tag is given a reference to this index, so the index must outlive its tags and stay at
    // its address.
    m_tags.push_back(std::make_unique<CCdxTag>(m_table, *this, std::move(image)));
    return m_tags.back().get();
}

bool CCdxIndex::Save(std::string* problem)
{
    if (InMemory()) { // rebuilt when next used
        m_dirty = false;
        return true;
    }
    // This runs before the dirty test because a successful refresh marks the index dirty itself.
    for (const auto& tag : m_tags)
        if (tag->NeedsRefresh() && !tag->Refresh(problem))
            return false;
    if (!m_dirty)
        return true;
    std::vector<CCdxTagImage> images;
    for (const auto& tag : m_tags)
        images.push_back(tag->Image());
    if (!WriteFileAtomically(m_path, CCdxFile::Encode(images))) {
        if (problem)
            *problem = "cannot write the index";
        return false;
    }
    m_dirty = false;
    return true;
}

} // namespace qlm
