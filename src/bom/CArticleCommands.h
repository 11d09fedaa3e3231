#pragma once
// The article commands of a design document (Catalogue menu): the refresh of
// the article data from the article table, and the import of parts and
// quantities from the part-number tool into the current run. Both go
// through the bill's part-data link. The design window asks it after its
// views and their document; the menu states come from the design view's
// command states.

#include "platform/core/CCmdTarget.h"

#include <functional>

class CPavinDoc;

class CArticleCommands : public CCmdTarget {
public:
    // The document is looked up at every command (null: nothing runs).
    explicit CArticleCommands(std::function<CPavinDoc*()> document);

    // The document's article data refreshed from the article table.
    static void RefreshArticles(CPavinDoc& doc);
    // Runs the part-number tool (the document refuses to close meanwhile)
    // and adds the parts and quantities it answers to the run current once
    // it has answered, and to that run's grid.
    static void ImportPartNumbers(CPavinDoc& doc);

private:
    std::function<CPavinDoc*()> m_document;
};
