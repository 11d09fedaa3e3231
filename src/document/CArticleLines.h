#pragma once
// Where the design document's article refresh looks the references of its
// bills of materials up: the source makes one tab-separated article line per
// reference it finds, taken one by one. The bill's part-data link
// (CPartNumLink) implements it over the article table.

#include <string>
#include <vector>

class CArticleLines {
public:
    // Looks the references up (each upper-cased in the list) and makes one
    // article line per reference found; 0 when nothing can be looked up.
    virtual int LookUpArticles(std::vector<std::wstring>& references) = 0;
    // Takes the first line; null when none is left. The text stays valid
    // until the next call.
    virtual const std::wstring* NextLine() = 0;

protected:
    ~CArticleLines() = default;
};
