#pragma once
// A pass over runs that ends by rebuilding the scene from them: while it
// lasts the scene is empty and boxes entering it are left out, so the
// thousands of boxes the pass moves, makes and deletes need neither depth
// sorting nor removal one by one. Release ends the hold early (before the
// rebuild); the destructor ends it otherwise.

#include "document/CPavinDoc.h"

class CSceneHold {
public:
    explicit CSceneHold(CPavinDoc* doc) : m_pDoc(doc)
    {
        if (m_pDoc) {
            m_pDoc->HoldSceneInserts(true);
            m_pDoc->GetScene().Clear();
        }
    }
    ~CSceneHold() { Release(); }
    CSceneHold(const CSceneHold&) = delete;
    CSceneHold& operator=(const CSceneHold&) = delete;

    void Release()
    {
        if (m_pDoc)
            m_pDoc->HoldSceneInserts(false);
        m_pDoc = nullptr;
    }

private:
    CPavinDoc* m_pDoc;
};
