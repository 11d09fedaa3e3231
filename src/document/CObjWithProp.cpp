/*
 * Keeps an object's named text properties as an ordered list and reads, writes and edits it.
 * Setting by name or by 1-based index ends in SetAtPosition, where an empty value means removal.
 * Loading applies the same rules through a temporary hash index instead of a walk per pair. The
 * navigation and page methods are defaults for subclasses to override.
 */
#include "document/CObjWithProp.h"

#include "document/CPropWindowLink.h"
#include "platform/archive/CArchive.h"

#include <limits>
#include <unordered_map>

CObjWithProp::~CObjWithProp() = default;

void CObjWithProp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Tested before anything is written, so a list too long for the 16-bit count leaves no
        // partial record.
        if (m_props.size() > std::numeric_limits<std::uint16_t>::max())
            ThrowArchiveException(CArchiveException::badIndex);
        ar << static_cast<std::uint16_t>(m_props.size());
        for (const auto& prop : m_props)
            prop->Serialize(ar);
        return;
    }
    std::uint16_t count = 0;
    ar >> count;
    // The same as SetProp for each pair in file order, with the places of the
    // names kept in an index: a removed property leaves a hole until the list
    // is closed up at the end, so a long record reads in linear time.
    std::vector<std::unique_ptr<CProp>> staged = std::move(m_props);
    m_props.clear();
    std::unordered_map<std::wstring, std::size_t> places;
    // emplace ignores a name it already has, so the first place wins, as in SetProp's search.
    for (std::size_t i = 0; i < staged.size(); ++i)
        places.emplace(staged[i]->m_strName, i);
    auto closeUp = [&] {
        for (auto& prop : staged)
            if (prop)
                m_props.push_back(std::move(prop));
    };
    try {
        for (std::uint16_t i = 0; i < count; ++i) {
            auto pair = std::make_unique<CProp>();
            pair->Serialize(ar);
            const auto place = places.find(pair->m_strName);
            if (place == places.end()) {
                if (!pair->m_strValue.empty()) {
                    // Noted before the push, when size() is still the index the pair is about to
                    // get.
                    places.emplace(pair->m_strName, staged.size());
                    staged.push_back(std::move(pair));
                }
            } else if (pair->m_strValue.empty()) {
                // Emptying the slot instead of erasing it keeps the other indexes in `places`
                // right. The name is forgotten too, so it can return only at the end: A=1, B=2, A
                // empty, A=3 leaves B=2, A=3.
                staged[place->second].reset();
                places.erase(place);
            } else {
                staged[place->second]->m_strValue = std::move(pair->m_strValue);
            }
        }
    } catch (...) {
        // The list was moved into `staged`, so without this a failed read would also lose the
        // properties held before it.
        closeUp();
        throw;
    }
    closeUp();
}

CObjWithProp* CObjWithProp::GetNext() { return nullptr; }
CObjWithProp* CObjWithProp::GetPrev() { return nullptr; }
CObjWithProp* CObjWithProp::GetNextSame() { return nullptr; }
CObjWithProp* CObjWithProp::GetPrevSame() { return nullptr; }

void CObjWithProp::Select(CObjWithProp* target, int /*how*/)
{
    CPropWindowLink::Notify(target, CPropWindowLink::msgShow);
}

std::span<const CPageEntry> CObjWithProp::GetPageKinds() const { return {}; }

const std::wstring* CObjWithProp::GetProp(std::wstring_view name) const
{
    for (const auto& prop : m_props)
        if (prop->m_strName == name)
            return &prop->m_strValue;
    return nullptr;
}

int CObjWithProp::SetProp(const std::wstring& name, const std::wstring& value)
{
    for (std::size_t i = 0; i < m_props.size(); ++i)
        if (m_props[i]->m_strName == name)
            return SetAtPosition(i, value);
    if (!value.empty())
        AddProp(std::make_unique<CProp>(name, value));
    return 1;
}

const std::wstring* CObjWithProp::GetPropValue(std::uint16_t index) const
{
    if (index == 0 || index > m_props.size())
        return nullptr;
    return &m_props[index - 1u]->m_strValue;
}

int CObjWithProp::SetPropAt(std::uint16_t index, const std::wstring& value)
{
    if (index == 0 || index > m_props.size())
        return 0;
    return SetAtPosition(index - 1u, value);
}

int CObjWithProp::SetAtPosition(std::size_t position, const std::wstring& value)
{
    if (value.empty())
        m_props.erase(m_props.begin() + static_cast<std::ptrdiff_t>(position));
    else
        m_props[position]->m_strValue = value;
    return 1;
}

// Appends without looking for the same name or an empty value; the caller has to keep names
// unique.
void CObjWithProp::AddProp(std::unique_ptr<CProp> prop)
{
    if (prop)
        m_props.push_back(std::move(prop));
}
