#pragma once
// One row of a run's element-type table: the element category (ID), the
// subtype (SUBID modulo 100; 100 or more marks a subtype with a feed page),
// the label that is the generic reference of such an element (LIB) and, for
// ID 80, the reference pattern of a part kind (PARTREF).
//
// The look-ups compare ID and SUBID as whole numbers: the row reads them once,
// when it is made, so a row is made whole by its constructor and its texts
// are not changed afterwards.

#include "runs/TextNumber.h"

#include <string>
#include <utility>

struct CDevTypeRow {
    CDevTypeRow() = default;
    CDevTypeRow(std::wstring id, std::wstring subId, std::wstring label, std::wstring partRef)
        : m_strId(std::move(id)), m_strSubId(std::move(subId)), m_strLabel(std::move(label)),
          m_strPartRef(std::move(partRef)), m_nId(qlm::TextToInt(m_strId)), m_nSubId(qlm::TextToInt(m_strSubId))
    {
    }

    // ID and SUBID read as whole numbers (qlm::TextToInt).
    int Id() const { return m_nId; }
    int SubId() const { return m_nSubId; }

    std::wstring m_strId;
    std::wstring m_strSubId;
    std::wstring m_strLabel;
    std::wstring m_strPartRef;

private:
    int m_nId = 0;
    int m_nSubId = 0;
};
