/*
 * Keeps the table of ranges and looks rows up by catalogue code or by file key. The single
 * registry is built with its fixed rows on first use, and lookups scan from the front, so the
 * first match wins. Added ranges go on the same vector at the back, so adding or removing one can
 * invalidate row pointers handed out earlier.
 */
#include "ranges/CRangeRegistry.h"

#include "ranges/CRunJHF.h"
#include "ranges/CRunJN.h"
#include "ranges/CRunJR.h"
#include "ranges/CRunJS.h"
#include "ranges/CRunJT.h"
#include "ranges/CRunJX.h"

#include <algorithm>

namespace {

// A row whose runs are made by the class `Run` from a variant text and the
// document.
template <class Run>
CRangeRow Row(std::wstring_view fileKey, std::wstring_view code, std::wstring_view variant)
{
    // Key, code and variant are copied into strings the row owns, because the views passed in need
    // not outlive the call.
    return CRangeRow{std::wstring(fileKey), std::wstring(code),
                     [variant = std::wstring(variant)](CPavinDoc* document) -> std::unique_ptr<CRun> {
                         return std::make_unique<Run>(variant, document);
                     }};
}

} // namespace

CRangeRegistry::CRangeRegistry()
    : m_rows{
          Row<CRunJT>(L"JTA", L"JTA", L"A"),
          Row<CRunJT>(L"JTC", L"JTC", L"C"),
          Row<CRunJR>(L"JRA", L"JRA", L"A"),
          Row<CRunJR>(L"JRC", L"JRC", L"C"),
          Row<CRunJN>(L"JNA", L"JNA", L"A"),
          Row<CRunJN>(L"JNT", L"JNT", L"T"),
          Row<CRunJS>(L"JSA", L"JSA", L"A"),
          // The new JSC writes its own key; "JSC" in a file is the code "Jsc".
          Row<CRunJS>(L"JSCnew", L"JSC", L"C"),
          Row<CRunJS>(L"Jsa", L"Jsa", L"a"),
          Row<CRunJS>(L"JSC", L"Jsc", L"c"),
          CRangeRow{L"JHF", L"JHF", [](CPavinDoc* document) -> std::unique_ptr<CRun> {
                        return std::make_unique<CRunJHF>(document);
                    }},
          Row<CRunJX>(L"OZC", L"OZC", L"OZC"),
      }
{
}

CRangeRegistry& CRangeRegistry::Instance()
{
    static CRangeRegistry registry;
    return registry;
}

const CRangeRegistry& CRangeRegistry::Known() { return Instance(); }

const CRangeRow* CRangeRegistry::FindByCode(std::wstring_view code) const
{
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [code](const CRangeRow& r) { return r.code == code; });
    return row == m_rows.end() ? nullptr : &*row;
}

const CRangeRow* CRangeRegistry::FindByFileKey(std::wstring_view key) const
{
    // Case counts: key "JSC" finds the row with code "Jsc", while code "JSC" belongs to the row
    // with key "JSCnew".
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [key](const CRangeRow& r) { return r.fileKey == key; });
    return row == m_rows.end() ? nullptr : &*row;
}

CRangeRegistry::CAddedRange::CAddedRange(CRangeRow row) : m_code(row.code)
{
    Instance().m_rows.push_back(std::move(row));
}

CRangeRegistry::CAddedRange::~CAddedRange()
{
    std::vector<CRangeRow>& rows = Instance().m_rows;
    // Searched from the back, so that an added range sharing a built-in code takes out the added
    // row and leaves the built-in one.
    const auto last = std::find_if(rows.rbegin(), rows.rend(), [this](const CRangeRow& r) { return r.code == m_code; });
    // A reverse iterator's base() lies one element further on, hence the next(): for the last of
    // 13 rows, last.base() is end() and next(last).base() is that row, index 12.
    if (last != rows.rend())
        rows.erase(std::next(last).base());
}
