#pragma once
// The base of every object that carries named text properties (the project
// properties, runs, elements): an ordered list of properties with unique,
// case-sensitive names and non-empty values, the property record of the
// ".run" file, and the navigation the property window uses.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/CProp.h"
#include "document/CPageEntry.h"

class CArchive;

class CObjWithProp {
public:
    CObjWithProp() = default;
    virtual ~CObjWithProp();
    CObjWithProp(const CObjWithProp&) = delete;
    CObjWithProp& operator=(const CObjWithProp&) = delete;

    // Storing: a 16-bit count, then every property in list order. Loading:
    // each pair read goes through SetProp, so empty values are dropped and a
    // repeated name keeps its last value at its first place. The list is not
    // cleared first. A list of more than 65535 properties cannot be stored:
    // CArchiveException::badIndex.
    virtual void Serialize(CArchive& ar);

    // Neighbours the property window offers; none by default.
    virtual CObjWithProp* GetNext();
    virtual CObjWithProp* GetPrev();
    virtual CObjWithProp* GetNextSame();
    virtual CObjWithProp* GetPrevSame();
    // The property window asks the shown object to go to a neighbour (how:
    // 2 next, 1 previous, 4 next of the same kind, 3 previous of the same
    // kind). By default the window shows the target.
    virtual void Select(CObjWithProp* target, int how);

    // The pages the property window shows for this object, in tab order;
    // none by default.
    virtual std::span<const CPageEntry> GetPageKinds() const;

    // The value of the first property named exactly `name`; null when there
    // is none. Valid until that property changes or goes.
    const std::wstring* GetProp(std::wstring_view name) const;
    // Sets, adds or (with an empty value) removes a property; returns 1.
    int SetProp(const std::wstring& name, const std::wstring& value);
    // The value at 1-based `index`; null outside 1..count.
    const std::wstring* GetPropValue(std::uint16_t index) const;
    // Replaces the value at 1-based `index`, or removes the property when the
    // value is empty (later ones move up). 0 outside 1..count, else 1.
    int SetPropAt(std::uint16_t index, const std::wstring& value);
    // Appends a property object at the end of the list.
    void AddProp(std::unique_ptr<CProp> prop);

    int GetPropCount() const { return static_cast<int>(m_props.size()); }
    const CProp& GetPropAt(int position) const { return *m_props[static_cast<std::size_t>(position)]; }

private:
    int SetAtPosition(std::size_t position, const std::wstring& value);

    std::vector<std::unique_ptr<CProp>> m_props;
};
