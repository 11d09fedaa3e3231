/*
 * Opens one table for the reader's lifetime and walks its records, calling back once per record.
 * The callback gets no argument: it reads the current record through Table().
 */
#include "ranges/CRangeTableReader.h"

#include "document/CDesignApp.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfRelation.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"

CRangeTableReader::CRangeTableReader(CDesignApp* app, std::wstring_view name)
{
    // Without an application or a database context the table stays null, and both visits then do
    // nothing.
    qlm::CDbfContext* context = app ? app->GetDbfContext() : nullptr;
    if (context)
        m_pTable = qlm::CDbfTable::Open(*context, app->GetRangeTablePath(name));
}

CRangeTableReader::~CRangeTableReader()
{
    if (m_pTable)
        m_pTable->Close();
}

void CRangeTableReader::Visit(std::string_view filter, std::string_view sort, const std::function<void()>& visit)
{
    if (!m_pTable)
        return;
    qlm::CDbfRelation relation(*m_pTable);
    // Filter and sort must both be accepted before Top(); going on after a refusal would visit
    // unfiltered or unordered records.
    if (!filter.empty() && relation.SetQuery(filter) != qlm::dbf::kSuccess)
        return;
    if (!sort.empty() && relation.SetSort(sort) != qlm::dbf::kSuccess)
        return;
    for (int rc = relation.Top(); rc == qlm::dbf::kSuccess; rc = relation.Skip(1))
        visit();
}

void CRangeTableReader::VisitAll(const std::function<void()>& visit)
{
    if (!m_pTable)
        return;
    for (int rc = m_pTable->Top(); rc == qlm::dbf::kSuccess; rc = m_pTable->Skip(1))
        visit();
}
