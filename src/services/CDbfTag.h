#pragma once
// An index tag of an open table, as the table readers pick it.

namespace qlm {
class CCdxTag;
class CDbfTable;
} // namespace qlm

class CDbfTag {
public:
    // With a name, that tag (the engine reports an unknown name); without
    // one, the table's selected tag, else its first tag.
    void Init(qlm::CDbfTable* table, const char* name = nullptr);

    qlm::CCdxTag* Handle() const { return m_tag; }

private:
    qlm::CCdxTag* m_tag = nullptr;
};
