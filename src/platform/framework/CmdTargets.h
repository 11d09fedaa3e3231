#pragma once
// The application and a document's views as plain command targets, for code
// that must not know their window classes (the design document and its
// model): it finds an interface they implement with dynamic_cast, or routes
// a command to them.

class CCmdTarget;
class CView;

// The current application; null when there is none.
CCmdTarget* AfxGetAppTarget();
// The view; null for none.
CCmdTarget* AfxViewTarget(CView* view);
