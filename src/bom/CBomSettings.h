#pragma once
// The program settings the bill of materials reads: [Design] Support (from
// 2 on, JT and JR run grids show the unit weight), [Design] Split (1 shows
// the note about runs not calculated). A setting that does not start with a
// number reads as its default.

class CBomSettings {
public:
    static int Support();
    static int Split();
};
