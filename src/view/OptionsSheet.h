#pragma once
// The Options sheet, shown modally. A design child frame gets all nine
// pages and, after OK, its document takes the new settings at once (element
// states, runs, views) and counts as changed. Without a frame, mode 1 (the
// reference pricing window) adds the designation-language page to the four
// of the linear pricing window (mode 0). The language number chosen applies
// at the next start.
//
// Answers 1 when the catalogue page changed a catalogue name (the pricing
// windows then reload their price lists), else 0.

class CChildFrame;

int ShowOptionsSheet(CChildFrame* frame, int mode);
