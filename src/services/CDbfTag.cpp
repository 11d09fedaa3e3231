/*
 * Looks up an index tag on a table; Init first drops the earlier handle, so a null table leaves
 * none.
 */
#include "services/CDbfTag.h"

#include "platform/dbf/CDbfTable.h"

void CDbfTag::Init(qlm::CDbfTable* table, const char* name)
{
    m_tag = nullptr;
    if (!table)
        return;
    if (name) {
        m_tag = table->Tag(name);
        return;
    }
    m_tag = table->TagSelected();
    if (!m_tag)
        m_tag = table->TagNext(nullptr);
}
