#pragma once
// What a document asks of a view that shows it. Every view (CView) is one;
// the document keeps the view's window beside it only to hand it out and to
// tell an update's sender apart, and reaches the view's frame through the
// view.

#include "platform/core/WinTypes.h"

class CCmdTarget;
class CDocument;
class CFrameWnd;
class CObject;
class CView;

class CDocumentView {
public:
    // The view's window.
    virtual CView* GetViewWindow() = 0;
    // The view as a command target.
    virtual CCmdTarget* GetViewTarget() = 0;
    // The document the view shows: set as it joins one, null as it leaves.
    virtual CDocument* GetViewDocument() const = 0;
    virtual void SetViewDocument(CDocument* doc) = 0;
    // The document changed; sender is the view that changed it, or null.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) = 0;
    // The frame that holds the view; null when there is none.
    virtual CFrameWnd* GetViewFrame() const = 0;
    // Renews the title of the view's frame.
    virtual void UpdateViewFrameTitle() = 0;
    // Destroys the view's frame, and the view with it.
    virtual void DestroyViewFrame() = 0;

protected:
    ~CDocumentView() = default;
};
