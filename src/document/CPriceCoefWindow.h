#pragma once
// The price coefficient popup of a design document as the document sees it.
// The application makes one per document (CDesignApp::MakePriceCoefWindow);
// the document owns it and shows it after an article refresh.

class CPriceCoefWindow {
public:
    virtual ~CPriceCoefWindow() = default;

    // Makes the window again where the last one was (at its template's place
    // the first time) and shows it.
    virtual void Show() = 0;
    // Takes the window away, if any.
    virtual void Close() = 0;
};
