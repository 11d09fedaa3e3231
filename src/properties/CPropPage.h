#pragma once
// The base of every page of the property window: a modeless child dialog
// made from its template whenever its object is shown, destroyed when the
// object goes away. The property window makes the page object for an entry
// of the shown object's page list and deletes it once the object went.
//
// The contract every page keeps: its data exchange clears the ready flag
// first and sets it at the end (a refused field leaves it 0); a change takes
// its undo step ("Dp" for an element, "Rp" for a run) before it is written;
// a refused value is reported (beep, select, focus) only while the window is
// not losing activation, and dropped silently otherwise; a page showing a
// modal dialog of its own holds its mode at 1000 meanwhile, so that the
// window neither commits nor closes.

#include "platform/framework/CDialog.h"

#include <cstdint>
#include <string>
#include <string_view>

class CObjWithProp;
class CPropDialog;
class CRun;

class CPropPage : public CDialog {
public:
    static constexpr int kModalMode = 1000;
    static constexpr int kExpandButton = 1333;
    // The undo codes of the pages: an element's properties, a run's.
    static constexpr std::uint32_t kUndoElement = 0x4470; // "Dp"
    static constexpr std::uint32_t kUndoRun = 0x5270;     // "Rp"

    // templateId: the page's dialog; run: the run whose object the page
    // edits (the run itself or one of its elements).
    CPropPage(UINT templateId, CRun* run);
    ~CPropPage() override;

    // Makes the page window as a child of the property window; 1 on
    // success, 0 when the template is missing or cannot be made.
    int CreatePage(CWnd* parent);
    // Enter: commits this page when it is the window's current page, else
    // passes the call on to the current page.
    void OnOK() override;
    // Escape: shows the object's values again, dropping what was typed.
    void OnCancel() override;
    // Shows or hides the window's tool bar by the expand box 1333 and sizes
    // the page to the page area.
    virtual void ToggleExpand();
    // Makes a control taller by trunc(h x 0.8 x n) pixels, h its height
    // (a drop-down list opening n rows deeper); nothing without the control.
    void GrowControl(int id, int n);

    int DialogId() const { return static_cast<int>(GetTemplateId()); }
    // The caption of the page's template (the text of its tab); the window
    // text while there is no template.
    virtual std::wstring GetCaption() const;
    CRun* Run() const { return m_pRun; }
    // The commit of the window: UpdateData(TRUE).
    bool Commit() { return UpdateData(true); }

    // The edited object: the run for a run page, the shown element for an
    // element page (set by the property window, never by the page).
    CObjWithProp* m_pObject = nullptr;
    int m_bReady = 0;
    int m_nMode = 0;

protected:
    bool OnInitDialog() override;
    void OnPaint() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The property window while it exists.
    static CPropDialog* Window();
    static bool Deactivating();
    // Takes an undo step on the owning run's document before a change
    // (merging with the previous step of the same code on the same run).
    void TakeUndoStep(std::uint32_t code) const;
    // A refused typed value: beep, select the control's text and give it
    // the focus, unless the window is losing activation.
    void RefuseInput(int id);
    // Shows or hides a control (nothing without it).
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
    bool IsItemVisible(int id) const;
    // The owning run's property ("" when it has none).
    std::wstring RunProp(std::wstring_view name) const;
    // Writes a run property only when its value changes (an empty value
    // removes it), so that merely leaving a page changes nothing.
    void WriteRunProp(const std::wstring& name, const std::wstring& value);
    // Every view of the owning run's document is drawn again.
    void RefreshViews() const;

    CRun* m_pRun;
};
