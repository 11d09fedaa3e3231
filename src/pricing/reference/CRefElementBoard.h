#pragma once
// The element stage's board of the reference form: the schematic picture of
// the edited line's kind drawn over the form's results area (control 1045)
// with up to six coloured zones (feed units, lengths, extra material,
// tap-off categories, fixings, luminaire fixings), in whose rows the form
// places the controls of the line's element groups.
//
// The form owns the board and hands it the form window whose controls it
// moves; the line and the configuration's option row come with each call.
// The board keeps the zones' layout between placing the controls and
// painting, and whether it is shown.

#include "platform/framework/CWnd.h"

#include <array>

class CDC;
class CRefLine;

class CRefElementBoard {
public:
    explicit CRefElementBoard(CWnd& form) : m_form(form) {}

    void SetShown(bool shown) { m_bShown = shown; }
    bool IsShown() const { return m_bShown; }
    // Lays the zones out over the results area for a line and its kind's
    // option row; a zone's rows are rowHeight high at least. Every zone
    // starts empty of controls.
    void ComputeZones(const CRefLine& line, const int* options, int rowHeight);
    // Moves a control of the form into a zone. Placement 0 starts a row
    // with a caption; 1 (the "..." button), 2 (the quantity field) and 3
    // (its spin) follow it on the same row; 4 puts a control on the zone's
    // title row, from its right end leftwards. A message other than 0 is
    // the control's new text. Enable 0 enables the control, 1 or less
    // disables it; any enable but 3 also shows it.
    void PlaceControl(int zone, int control, UINT message, int placement, int enable);
    // Paints the line's picture, centred and scaled down to fit, and the
    // zones holding controls with their titles (and the JDP sections'
    // frame under the tap-off zone).
    void Draw(CDC* dc, const CRefLine& line, int specialMode) const;

private:
    struct Zone {
        CRect rect;
        int row = 0; // the row last placed (row 0 holds the zone's title)
        int x = 0;
        int right = 0; // the title row's free right end (0: unused)
    };

    CWnd& m_form;
    bool m_bShown = false;
    std::array<Zone, 6> m_zones{};
    int m_nZoneRow = 20;
    int m_nCaptionWidth = 100;
};
