#pragma once
// The design view's settings as the application holds them: the zoom steps
// ([Zooms] In, Out, All) and the drawing switches of [Design]. A step of 0
// or less, or one that is no number, gives its default; without an
// application every value is its default.

namespace view_settings {

double ZoomIn();   // default 0.1
double ZoomOut();  // default 0.1
double ZoomAll();  // default 0.9
bool BackBuffer(); // default on
bool PrintFrame(); // [Design] ImpFrm, default on
bool PrintBlackAndWhite(); // [Design] ImpBW, default off

} // namespace view_settings
