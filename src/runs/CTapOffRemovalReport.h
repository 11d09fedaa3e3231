#pragma once
// The warning that ends an edit which removed existing tap-off units
// because they no longer fit. An edit that may remove units opens a report;
// when the outermost report ends and units were removed, one warning gives
// their number. A quiet hold (a document being read, an undo restoring a
// state) keeps the removals from being counted at all.

class CTapOffRemovalReport {
public:
    // The text number of the warning; "%1" is the number of units.
    static constexpr unsigned kRemovedUnitsText = 30161;

    CTapOffRemovalReport();
    ~CTapOffRemovalReport();
    CTapOffRemovalReport(const CTapOffRemovalReport&) = delete;
    CTapOffRemovalReport& operator=(const CTapOffRemovalReport&) = delete;
};

class CTapOffQuietRemovals {
public:
    CTapOffQuietRemovals();
    ~CTapOffQuietRemovals();
    CTapOffQuietRemovals(const CTapOffQuietRemovals&) = delete;
    CTapOffQuietRemovals& operator=(const CTapOffQuietRemovals&) = delete;
};
