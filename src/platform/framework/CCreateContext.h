#pragma once
// What a frame needs to make its views: the kind of view, the document the
// views show and the template both came from. Document templates fill it
// when they make a frame; splitters pass it on to their panes.

#include <functional>
#include <memory>

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

// Makes a new object of one class (the framework's dynamic creation).
using CViewFactory = std::function<std::unique_ptr<CView>()>;
using CDocumentFactory = std::function<std::unique_ptr<CDocument>()>;
using CFrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;

// The factory of class T, for any of the three kinds above.
template <class T>
auto CreateObjectOf()
{
    return [] { return std::make_unique<T>(); };
}

struct CCreateContext {
    CViewFactory m_newViewClass;            // the view a frame makes (none: no view)
    CDocument* m_pCurrentDoc = nullptr;     // the document the views join
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
