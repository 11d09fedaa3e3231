#pragma once
// One element kind of the catalogue ("devices.dbf"): its identifier and its
// label in the current language.

#include <string>

struct CDeviceEntry {
    std::wstring m_strId;    // ID: the element kind's identifier, such as "1"
    std::wstring m_strLabel; // LIB: its label
};
