#pragma once
// The states of the design document's commands on menus and tool bars: which
// edit modes, view presets, label kinds, run commands, exports, article
// commands, Undo and Redo can be chosen now, and which item each marks, as
// the document answers it.
//
// The design view asks it after its document, and the design window asks it
// while the bill-of-materials view is the active one, so that the items keep
// their states whichever view has the focus.

#include "platform/core/CCmdTarget.h"

#include <functional>

class CPavinDoc;

class CDesignCommandStates : public CCmdTarget {
public:
    // The document is looked up at every request (null: no state is set).
    explicit CDesignCommandStates(std::function<CPavinDoc*()> document);

private:
    void MapEditModes();
    void MapViewCommands();
    void MapRunCommands();
    void MapExportCommands();
    void MapDocumentCommands();
    // Sets the state from the document, when there is one.
    void MapState(UINT id, std::function<void(CPavinDoc&, CCmdUI&)> state);

    std::function<CPavinDoc*()> m_document;
};
