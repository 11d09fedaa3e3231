/*
 * Builds in code the project that the golden files hold and turns their hexadecimal text into raw
 * bytes, so that a test can compare what the codec writes with bytes kept apart from it.
 * GoldenRefProject fills the header fields and two lines, taking the items from RefItem, and its
 * argument decides whether the wide slot table is needed. ReadRefGolden does not depend on that
 * and only supplies the bytes to compare with or to damage.
 */
#pragma once
// The project of the golden ".ref" files and the reader of their text form
// (hexadecimal pairs, '#' comments, "zeros N" for N zero bytes).

#include "pricing/reference/CRefProject.h"
#include "support/TestFolders.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <string>

namespace qlm::test {

// A file that cannot be opened gives an empty string, because the first getline fails, so a caller
// has to check the size. A word that is no hexadecimal number makes std::stoi throw.
inline std::string ReadRefGolden(const std::string& name)
{
    std::ifstream in(qlm::test::TestSourceDir() + "/pricing/reference/golden/" + name);
    std::string bytes, line;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (word == "zeros") {
                std::size_t count = 0;
                words >> count;
                bytes.append(count, '\0');
            } else {
                bytes.push_back(static_cast<char>(std::stoi(word, nullptr, 16)));
            }
        }
    }
    return bytes;
}

inline CRefItem RefItem(const wchar_t* ref, const wchar_t* text, int price, int qty, int time, int kind)
{
    CRefItem item;
    item.m_strRef = ref;
    item.m_strText = text;
    item.m_nPrice = price;
    item.m_nQty = qty;
    item.m_nTime = time;
    item.m_nKind = kind;
    return item;
}

// Two lines: a JNA line, and a JBA line with two sections, a split flag, a
// remark and (for 600) slot 150 in use.
inline CRefProject GoldenRefProject(bool wideSlots)
{
    CRefProject project;
    project.m_props[0] = L"12";
    project.m_props[1] = L"Ann";
    project.m_props[2] = L"Depot";
    project.m_props[3] = L"14/12/2026";
    project.m_props[10] = L"St\u00e9 Nord";
    project.m_params.m_nPriceList = 1;
    project.m_strPriceListName = L"Tarif B";
    project.m_params.m_nCompMO = 35;
    project.m_params.m_dKindCoef[3][0] = 0.5;
    project.m_params.m_dKindCoef[7][0] = 0.75;
    project.m_params.m_dKindCoef[8][0] = 0.25;
    project.m_params.m_nDesignLang = 1;

    CRefLine jna;
    jna.m_strLabel = L"JNA 1";
    jna.m_nFamily = 2;
    jna.m_nKind = 3;
    jna.m_nRating = 160;
    jna.m_nConductors = 1;
    jna.m_nArrangement = 0;
    jna.m_nSpacing = 300;
    jna.m_nLength = 25;
    jna.m_nCount = 2;
    jna.m_nNumber = 4;
    jna.m_nVariant = 1;
    jna.m_aCounters[0] = 1;
    jna.m_aCounters[3] = 8;
    jna.m_aCounters[9] = 10;
    // The low 16 bits hold 4 and the bits above them hold 54, together 3538948.
    jna.m_aSlots[0] = 4 | (54 << 16);
    jna.m_items = {RefItem(L"JNA160A01", L"Feed unit 160 A", 1234500, 2, 150, 0),
                   RefItem(L"JNAE160\n\r / 58001", L"Straight 3 m", 999900, 16, 20, 1)};

    CRefLine jba;
    jba.m_strLabel = L"Hall B";
    jba.m_strRemark = L"north wall";
    jba.m_nFamily = 3;
    jba.m_nKind = 1;
    jba.m_nRating = 25;
    jba.m_nConductors = 3;
    jba.m_bSplit = 1;
    jba.m_nArrangement = 2;
    jba.m_nSpacing = 150;
    jba.m_nLength = 40;
    jba.m_nCount = 1;
    jba.m_nNumber = 12;
    jba.m_nVariant = 3;
    jba.m_sections.resize(2);
    jba.m_sections[0].m_n = {2, 1, 3, 1, 2, 1, 4, 0, 5, 0};
    jba.m_sections[1].m_n = {1, 0, 2, 3, 1, 2, 0, 1, 0, 0};
    // The -1 makes sure that a negative counter is carried through unchanged as well.
    for (auto [i, v] : {std::pair{0, 1}, {3, 13}, {8, -1}, {13, 6}, {42, 1}, {44, 9}})
        jba.m_aCounters[static_cast<std::size_t>(i)] = v;
    jba.m_aSlots[5] = 7 | (54 << 16);
    // Version 521 has room for 100 slots, so a value at index 150 is what calls for version 600.
    if (wideSlots)
        jba.m_aSlots[150] = 2 | (1 << 16);
    jba.m_items = {RefItem(L"JBAL25A", L"Feed unit 25 A", 880000, 1, 30, 0),
                   RefItem(L"JBAE2\n\r / 70111", L"Straight 2 m", 455000, 13, 12, 1)};
    project.m_lines = {jna, jba};
    return project;
}

} // namespace qlm::test
