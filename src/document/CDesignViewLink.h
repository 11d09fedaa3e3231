#pragma once
// What the design document asks of its design view (its first view). The
// design view implements it.

class CDesignViewLink {
public:
    // The cursor and the status-bar prompt of an edit mode.
    virtual void SetModeCursor(int mode) = 0;
    virtual void ShowModePrompt(int mode) = 0;

protected:
    ~CDesignViewLink() = default;
};
