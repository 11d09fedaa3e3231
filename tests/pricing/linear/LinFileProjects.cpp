// The projects of the golden ".lin" files, built in code.
#include "LinFileBuilder.h"

namespace lintest {

namespace {

// Builds the two projects that the codec tests write, compare with the golden bytes and read back.
// Set and Values fill single entries of a line, and entries not named keep what CLinearLine starts
// with. Slots are counted from 0 but columns from 1, so {5, 12} in column 1 lands in
// m_aValues[0][5]. The price-list name is handed back through the reference parameter because
// Write takes it apart from the project. A changed value here needs the matching change in the
// golden file.
void Set(CLinearLine& line, std::initializer_list<std::pair<int, int>> slots)
{
    for (auto [s, v] : slots)
        line.m_aSlots[static_cast<std::size_t>(s)] = v;
}

void Values(CLinearLine& line, int column, std::initializer_list<std::pair<int, int>> values)
{
    for (auto [s, v] : values)
        line.m_aValues[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(s)] = v;
}

} // namespace

CLinearProject OneLineProject(std::wstring& priceListName)
{
    CLinearProject p;
    p.props[0] = L"7";
    p.props[1] = L"Ana";
    p.props[2] = L"Depot";
    p.props[3] = L"01/02/2026";
    p.params.m_strPriceListName2 = L"EUR";
    p.params.m_nPriceList = 0;
    priceListName = L"Tarif A";
    CLinearLine line;
    line.m_strLabel = L"Line 1";
    line.m_nFamily = 0;
    line.m_nRange = 0;
    line.m_nRating = 800;
    line.m_nConductors = 1;
    line.m_nIP = 55;
    Set(line, {{5, 1230}, {28, 0}, {29, 1}});
    Values(line, 1, {{5, 12}});
    Values(line, 2, {{5, 4500}});
    Values(line, 3, {{5, 4500}});
    // Totals are indexed from 0, so entry 1 belongs to column 2. They are written out here, not
    // summed by the helpers.
    line.m_aTotals[1] = 4500;
    line.m_aTotals[2] = 4500;
    p.lines.push_back(line);
    return p;
}

CLinearProject ThreeLineProject(std::wstring& priceListName)
{
    CLinearProject p;
    // Fills all 17 texts with different values, so two swapped fields would show.
    p.props = {L"1024",       L"Ana Lopes",      L"Logistics hall", L"01/02/2026",     L"03/02/2026", L"Two risers",
               L"04/02/2026", L"6 weeks",        L"C-88",           L"Site B",         L"Nordlager",  L"Nordlager GmbH",
               L"Hafenstrasse 4", L"20457",      L"Hamburg",        L"+49 40 123",     L"+49 40 124"};
    CLinearParams& params = p.params;
    params.m_strPriceListName2 = L"EUR";
    params.m_nPriceList = 7;
    priceListName = L"Tarif H";
    params.m_dCoef[0] = 0.75;
    params.m_dCoef[7] = 0.5;
    params.m_dConv[3] = 1.1;
    params.m_dRangeCoef[6][0] = 0.9;
    params.m_dServices = 12.5;
    p.familyShown = {1, 0, 1, 1};

    CLinearLine riser;
    riser.m_strLabel = L"Riser north";
    // The line break inside the remark has to survive the file as it is.
    riser.m_strRemark = L"Feeds floors 1-4\r\nfrom the main board";
    riser.m_nFamily = 1;
    riser.m_nRange = 0;
    riser.m_nRating = 1000;
    riser.m_nConductors = 2;
    riser.m_nIP = 54;
    // UnpackProtection gives option 1 for protection 54 whether 54 or 540 was stored, so a 54 line
    // only comes back unchanged with option 1.
    riser.m_nOption = 1;
    // Some slots pack two numbers, the second from bit 10 up: 3 | (1 << 10) is 1027 and 2 | (54 <<
    // 10) is 55298.
    Set(riser, {{5, 2500}, {9, 4}, {10, 350}, {28, 3 | (1 << 10)}, {29, 1}, {30, 2 | (54 << 10)}, {31, 4}});
    Values(riser, 1, {{5, 25}, {30, 2}, {31, 4}});
    Values(riser, 2, {{5, 9000}, {30, 800}, {31, 1200}});
    Values(riser, 3, {{5, 6750}, {30, 600}, {31, 900}});
    Values(riser, 4, {{5, 120}});
    Values(riser, 5, {{5, 310}});
    riser.m_aSurcharge[1] = 50;
    // Each total is the sum of its column: 25 + 2 + 4 = 31, 9000 + 800 + 1200 = 11000, 6750 + 600
    // + 900 = 8250. The surcharge of 50 is not part of the 11000.
    riser.m_aTotals = {31, 11000, 8250, 120, 310, 0, 0};

    CLinearLine hall;
    hall.m_strLabel = L"Hall distribution";
    hall.m_nFamily = 2;
    hall.m_nRange = 6;
    hall.m_nRating = 160;
    hall.m_nConductors = 1;
    hall.m_nIP = 55;
    Set(hall, {{5, 6000}, {6, 5400}, {28, 0}, {29, 2}, {40, 6 | (55 << 10)}});
    Values(hall, 1, {{5, 60}, {40, 6}});
    Values(hall, 2, {{5, 12000}, {40, 1800}});
    Values(hall, 3, {{5, 9000}, {40, 1350}});
    hall.m_aTotals = {66, 13800, 10350, 0, 0, 0, 0};

    CLinearLine summer;
    // The accented letters check text outside ASCII in the current format.
    summer.m_strLabel = L"Ligne \u00e9t\u00e9";
    summer.m_nFamily = 1;
    summer.m_nRange = 0;
    summer.m_nRating = 800;
    summer.m_nConductors = 1;
    summer.m_nIP = 55;
    Set(summer, {{5, 1000}, {28, 0}, {29, 1}});
    Values(summer, 1, {{5, 10}});
    Values(summer, 2, {{5, 3000}});
    summer.m_aTotals = {10, 3000, 0, 0, 0, 0, 0};

    p.lines = {riser, hall, summer};
    return p;
}

} // namespace lintest
