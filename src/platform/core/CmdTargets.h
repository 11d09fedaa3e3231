#pragma once
// The application as a plain command target, for code that must not know
// its window class (the design document and its model): it finds an
// interface the application implements with dynamic_cast, or routes a
// command to it.

class CCmdTarget;

// The current application; null when there is none.
CCmdTarget* AfxGetAppTarget();
