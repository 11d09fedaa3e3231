#pragma once
// One row of a run's element-type table: the element category (ID), the
// subtype (SUBID modulo 100; 100 or more marks a subtype with a feed page),
// the label that is the generic reference of such an element (LIB) and, for
// ID 80, the reference pattern of a part kind (PARTREF).

#include <string>

struct CDevTypeRow {
    std::wstring m_strId;
    std::wstring m_strSubId;
    std::wstring m_strLabel;
    std::wstring m_strPartRef;
};
