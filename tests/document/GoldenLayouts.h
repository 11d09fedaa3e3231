#pragma once
// The expected bytes of the two sample documents of the round-trip tests,
// put together field by field from the record tables of the ".run" file:
// document record, run record, element record (with its boxes, upstream
// equipment and nested children), property record, grid record with its
// font records, and the label records. Only values that other parts of the
// program compute (projections through the scene, price totals, allowed
// directions, the orientation a child takes) are taken from the document.

#include "bom/CBOMGrid.h"
#include "document/CPavinDoc.h"
#include "document/CPriceLine.h"
#include "platform/base/TextFormat.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/RecordBytes.h"

#include <string>
#include <utility>
#include <vector>

namespace qlm::test {

using PropPairs = std::vector<std::pair<std::wstring, std::wstring>>;

// The five cached totals of price line i, as the document stores them.
inline PropPairs TotalProps(const CPavinDoc& doc, int i)
{
    const CPriceLine* line = doc.GetPriceLine(i);
    if (!line)
        return {};
    return {{L"PrixT", qlm::FormatText(L"%.2f", line->m_dTotal)},
            {L"PrixV", qlm::FormatText(L"%.2f", line->m_dSale)},
            {L"PoidsT", qlm::FormatText(L"%.3f", line->m_dWeight)},
            {L"TPoseT", qlm::FormatText(L"%.2f", line->m_dTime)},
            {L"PrixVR", qlm::FormatText(L"%.2f", line->m_dSaleCoef)}};
}

inline PropPairs operator+(PropPairs a, const PropPairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Projector SceneProjector(const CPavinDoc& doc)
{
    return [&doc](double x, double y, double z) {
        const CPoint p = doc.GetScene().Project(C3DPoint(x, y, z));
        return std::pair<std::int32_t, std::int32_t>(p.x, p.y);
    };
}

// The fields of a placed element that the builders give every element.
inline ElementFields Placed(int type, const std::wstring& ref, const CDev& built)
{
    ElementFields e;
    e.type = type;
    e.ref = ref;
    e.placed = 1;
    e.entry = built.m_nEntryPort;
    e.orientation = built.m_nOrientation; // the orientation its parent gave it
    return e;
}

// The sizes a new grid gives its rows and columns, measured from the
// desktop's font (without a display: 16 pixels high, 7 wide on average).
inline int DefaultColumnWidth() { return CBOMGrid().GetDefaultColWidth(); }
inline int DefaultRowHeight() { return CBOMGrid().GetDefaultRowHeight(); }

// A run grid as the program makes it: row header, item marks, references.
inline std::vector<GridColumnFields> StandardColumns()
{
    const int w = DefaultColumnWidth();
    return {{L"", 0, 20, 1, 1, 0, 0, 0, w}, {L"Item", 1, 20, 0, 1, 1, 0, 40, w}, {L"Reference", 2, 0, 0, 1, 1, 1, 200, w}};
}

// The grid control's own font: the desktop font's height, face "System".
inline std::string GridFont()
{
    FontFields f;
    f.height = 16;
    f.weight = 0;
    f.face = "System";
    return FontRecord(f);
}

// One run of three elements (JTA): a feed, a straight of 3000 mm at its +x
// port and an elbow at the straight's +z port, the elbow current.
inline std::string ThreeElementsLayout(const CPavinDoc& doc)
{
    const CRun& run = *doc.GetRun(0);
    const CDev& feedDev = *run.GetOrigin();
    const CDev& straightDev = *feedDev.m_pNeighbour[4];
    const CDev& elbowDev = *straightDev.m_pNeighbour[5];

    ElementFields elbow = Placed(2, L"ELBOW", elbowDev);
    elbow.pos = {3000, 0, 500};
    elbow.current = 1;
    ElementFields straight = Placed(1, L"STRAIGHT", straightDev);
    straight.length = straight.drawn = 3000;
    straight.pos = {3000, 0, 0};
    straight.portOpen[5] = 0;
    straight.children[5] = ElementRecord(elbow);
    ElementFields feed = Placed(0, L"FEED", feedDev);
    feed.portOpen[4] = 0;
    feed.children[4] = ElementRecord(straight);

    const std::vector<GridCellFields> cells(3);
    std::string grid = Le16(3) + Byte(1) + Byte(1) + GridFont() + Le32(0);
    for (const GridColumnFields& column : StandardColumns())
        grid += GridColumnRecord(column);
    grid += Le16(5);
    for (const wchar_t* row : {L"#TitleLine#", L"FEED", L"STRAIGHT", L"ELBOW", L"#EditLine#"})
        grid += GridRowRecord(row, DefaultRowHeight(), 1, cells);
    grid += Le32(0) + Le32(0) + Le32(0) + Le32(0); // zoom rectangle
    grid += Le32(-30) + Le32(-45) + Le32(0);       // rotation

    const std::string runRecord =
        Props(PropPairs{{L"SupportAuto", L"0"},
                        {L"SupportPas", L"3000"},
                        {L"SupportPlus", L"1"},
                        {L"Neutral", L"4"},
                        {L"IP", L"A0"},
                        {L"DroitParDefaut", L"0"},
                        {L"COTE_NEUTRE", L"0"},
                        {L"RISER", L"SOL2"}} +
              TotalProps(doc, 1)) +
        Text(L"A") + Text(L"") + Text(L"") // name, comment, rating
        + Byte(0x00)                        // modified mark 0 (a new run), flags bits 8-11 zero
        + Le16(0) + Byte(0) + Byte(0x01)    // orientation, state, flags bits 0-7 (started)
        + Le32(0)                           // no linear-length lines
        + Byte(1) + ElementRecord(feed)     // the start element and its tree
        + Le32(0)                           // no side elements
        + grid + Le32(0);                   // grid, no run labels

    const CPoint focus = doc.GetScene().Project(C3DPoint(3000, 0, 500));
    return Le16(600) + Le32(623) +
           Props(PropPairs{{L"NumAff", L"1"}, {L"TotalOK", L"0"}} + TotalProps(doc, 0)) +
           Le32(-1)                                                  // unit system
           + Le32(0) + Le32(0) + Le32(8000) + Le32(8000)             // view centre and extent
           + Float(1.0f) + Float(1.0f) + Le16(0)                     // scale pair, edit mode
           + Float(-4000) + Float(-4000) + Float(4000) + Float(4000) // drawing bounds
           + Le32(focus.x) + Le32(focus.y)                           // projected focus
           + Le16(static_cast<int>(doc.GetAllowedDirections())) + Byte(0)    // allowed directions, no temporary element
           + Float(1.0f) + Float(1.0f)                               // print scale, global coefficient
           + Point(3000, 0, 500)                                     // focus: the elbow
           + Text(L"B") + Le32(1) + Text(L"JTA") + runRecord         // next name, one run
           + Le32(0)                                                 // current run
           + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0)         // run tab shown, project framing
           + Le32(0) + Le32(0)                                       // no project or document labels
           + Le32(330) + Le32(315) + Le32(0);                        // scene angles
}

// The rich document: three runs with properties, boxes, upstream equipment,
// a tap-off unit, labels of every owner and grids with their own columns,
// colours and fonts.
inline std::string ThreeRunsLayout(const CPavinDoc& doc)
{
    const Projector project = SceneProjector(doc);
    FontFields boldFields;
    boldFields.height = -13;
    boldFields.weight = 700;
    boldFields.face = "Arial";
    const std::string bold = FontRecord(boldFields);
    const std::string origin = Point(0, 0, 0);

    std::string runs;
    for (int r = 0; r < 3; ++r) {
        const CRun& run = *doc.GetRun(r);
        const CDev& startDev = *run.GetOrigin();
        const CDev& aDev = *startDev.m_pNeighbour[4];
        const CDev& teeDev = *aDev.m_pNeighbour[4];
        const std::wstring n = std::to_wstring(r);

        ElementFields up = Placed(1, L"##GenericRef##", *teeDev.m_pNeighbour[2]); // "Straight"
        up.length = 1000;
        ElementFields tail = Placed(8, L"S" + n, *teeDev.m_pNeighbour[4]);
        tail.props = Props({{L"STYLE", L"25"}}); // the subtype, cleared from both codes
        tail.length = 500;
        ElementFields tee = Placed(3, L"TEE", teeDev);
        tee.portOpen[2] = tee.portOpen[4] = 0;
        tee.children[2] = ElementRecord(up);
        tee.children[4] = ElementRecord(tail);
        tee.current = 1;
        ElementFields a = Placed(1, L"S" + n, aDev);
        a.props = Props({{L"VOz2_Std_Cost", L"%%125.5"}}); // the cost carries its marker
        a.length = 2000 + r;
        a.rating = r == 0 ? L"800" : L"800Z" + n; // the chain state after a "Z"
        a.boxes[0] = BoxRecord(2, 0, 0, 4, 154, 154, 0, project);
        a.portOpen[4] = 0;
        a.children[4] = ElementRecord(tee);
        a.labels = Le32(1) + LabelRecord(1, 0, L"2000", 5, 0, origin); // its dimension
        ElementFields start = Placed(0, L"FEED" + n, startDev);
        start.code = 0x01000004; // upstream kind 1, subtype 4
        start.boxes[6] = BoxRecord(0, 0, 0, 100, 154, 154, 0, project);
        start.upstream = std::array<std::int32_t, 6>{}; // no equipment box yet: six zeros
        start.portOpen[4] = 0;
        start.children[4] = ElementRecord(a);
        // Its note: a text label attached to the element, with its extended part.
        start.labels = Le32(1) + LabelRecord(6, 0x110, L"note", 0, 0, origin) +
                       LabelExTail(0, L"Arial,10,0", 0x000000, 0xFFFFFF);
        ElementFields unit;
        unit.type = 14;
        unit.base = 3; // the host's place: the generic straight 0, the special 1, TEE 2, S 3, the start 4
        unit.ref = L"TAP";
        unit.placed = 1;

        std::vector<GridColumnFields> columns = StandardColumns();
        columns.push_back({L"Qty", 3, 1, 0, 1, 1, 1, 200, 120});
        columns.push_back({L"Comment", 4, 12, 0, 1, 1, 1, 200, DefaultColumnWidth()});
        // The first run also has a quantity line of two pieces and a
        // linear-length line (its reference in the document's units).
        std::string lines = Le32(0);
        std::string sides = Le32(1) + ElementRecord(unit);
        // A generic reference has no row.
        std::vector<std::wstring> rows = {L"#TitleLine#", L"FEED" + n, L"S" + n, L"TEE", L"TAP"};
        if (r == 0) {
            ElementFields extra;
            extra.type = 13;
            extra.base = 2; // its quantity
            extra.ref = L"EXTRA";
            sides = Le32(2) + ElementRecord(unit) + ElementRecord(extra);
            const CDev& lineDev = *run.GetLinearLines()[0];
            ElementFields line;
            line.type = 12;
            line.ref = lineDev.m_strRef;
            line.placed = 1;
            line.length = 3500;
            lines = Le32(1) + ElementRecord(line);
            rows.push_back(L"EXTRA");
            rows.push_back(lineDev.m_strRef);
        }
        rows.push_back(L"#EditLine#");
        std::string grid = Le16(5) + Byte(1) + Byte(1) + GridFont() + Le32(0);
        for (const GridColumnFields& column : columns)
            grid += GridColumnRecord(column);
        grid += Le16(static_cast<int>(rows.size()));
        for (const std::wstring& row : rows) {
            std::vector<GridCellFields> cells(5);
            if (row == L"FEED" + n) {
                cells[3].colour = 0x0000FF;
                cells[3].font = bold;
            }
            grid += GridRowRecord(row, DefaultRowHeight(), 1, cells);
        }
        grid += Le32(-1000) + Le32(-500) + Le32(1000) + Le32(500) + Le32(-30) + Le32(-45) + Le32(0);

        runs += Text(r == 1 ? L"JSCnew" : L"JRA"); // "JSC" is filed as "JSCnew"
        // The defaults of a JS run (JSC) and of a JR run (JRA), the neutral
        // changed by the test.
        const PropPairs defaults =
            r == 1 ? PropPairs{{L"SupportAuto", L"1"},  {L"SupportPas", L"3000"},   {L"SupportPlus", L"1"},
                               {L"Neutral", L"5"},      {L"IP", L" "},              {L"Treatment", L" "},
                               {L"DroitParDefaut", L"1"}, {L"COTE_NEUTRE", L"2"}}
                   : PropPairs{{L"SupportAuto", L"0"}, {L"SupportPas", L"3000"},    {L"SupportPlus", L"1"},
                               {L"Neutral", L"5"},     {L"IP", L"A0"},              {L"DroitParDefaut", L"0"},
                               {L"COTE_NEUTRE", L"0"}};
        runs += Props(defaults + TotalProps(doc, r + 1)) +
                Text(std::wstring(1, static_cast<wchar_t>(L'A' + r))) + Text(L"") + Text(L"800") + Byte(0x01) +
                Le16(0) + Byte(0) + Byte(0x01) + lines + Byte(1) + ElementRecord(start) + sides + grid + Le32(1) + LabelRecord(4, 0, L"", 0, 0, Point(1, 2, 3));
    }

    const C3DPoint focus = doc.GetFocus();
    const CPoint projected = doc.GetScene().Project(focus);
    return Le16(600) + Le32(623) +
           Props(PropPairs{{L"NumAff", L"1"},
                           {L"Name", L"Tower B"},
                           {L"Comment", L"Floors 1 to 3 \u00e9t\u00e9"},
                           {L"TotalOK", L"0"}} +
                 TotalProps(doc, 0)) +
           Le32(-1) + Le32(0) + Le32(0) + Le32(8000) + Le32(8000) + Float(1.0f) + Float(1.0f) + Le16(0) +
           Float(-4000) + Float(-4000) + Float(4000) + Float(4000) + Le32(projected.x) + Le32(projected.y) +
           Le16(static_cast<int>(doc.GetAllowedDirections())) + Byte(0) + Float(1.0f) + Float(0.95f) +
           Point(focus.m_x, focus.m_y, focus.m_z) + Text(L"D") + Le32(3) + runs +
           Le32(1)                                           // the second run is current
           + Le32(0) + Le32(1) + Le32(2) + Le32(3) + Le32(4) // a run tab shown, project framing
           + Le32(1) + LabelRecord(3, 0, L"", 0, 0, origin)  // the project total's table
           // Document labels, the last first: the distance from the first run's
           // start (number 4) to the second run's start (number 4), then the
           // text bound to the third run (its number 3 in flag bits 24-31).
           + Le32(2) + LabelRecord(9, 0, L"<Length>", 0, 0, origin) +
           LabelExTail(0, L"Arial,-13,700", 0x000080, 0xFFFFFF) + DistanceTail({6, 0, 16, 0}, origin, {0, 4, 1, 4}) +
           LabelRecord(6, 0x03000210, L"bound to the third run", 0, 0, origin) +
           LabelExTail(0, L"Arial,10,0", 0x000000, 0xFFFFFF) + Le32(10) + Le32(20) + Le32(30);
}

} // namespace qlm::test
