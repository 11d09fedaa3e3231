#pragma once
// A pass over runs that rebuilds the scene from them, perhaps more than
// once: while it lasts the scene starts empty and boxes entering it are only
// noted (they know they are in it), so that the boxes the pass deletes
// leave it without one removal each and the scene is sorted once, at the
// end (End, or the destructor). Discard leaves the scene empty instead, for a calculation that
// rebuilds it.

#include "document/CPavinDoc.h"

class CSceneBatch {
public:
    explicit CSceneBatch(CPavinDoc* doc) : m_pDoc(doc)
    {
        if (m_pDoc) {
            m_pDoc->GetScene().Clear();
            m_pDoc->GetScene().BeginBatch();
        }
    }
    ~CSceneBatch() { End(); }
    CSceneBatch(const CSceneBatch&) = delete;
    CSceneBatch& operator=(const CSceneBatch&) = delete;

    // Sorts the noted boxes in (unless an outer batch is still open).
    void End()
    {
        if (m_pDoc)
            m_pDoc->GetScene().EndBatch();
        m_pDoc = nullptr;
    }
    void Discard()
    {
        if (m_pDoc)
            m_pDoc->GetScene().Clear();
        End();
    }

private:
    CPavinDoc* m_pDoc;
};
