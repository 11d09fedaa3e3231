#pragma once
// A dialog made from a dialog template: modal (DoModal returns the end code
// given to EndDialog) or modeless (Create, ended by DestroyWindow). Its
// controls are made from the template's items with their ids, classes, texts
// and positions; GetDlgItem finds them. IDOK and IDCANCEL run OnOK and
// OnCancel; Enter presses the default button (or the focused push button),
// Escape sends IDCANCEL.

#include "platform/framework/CDataExchange.h"
#include "platform/framework/CDialogSpec.h"
#include "platform/framework/CWnd.h"

#include <cstdint>
#include <optional>
#include <span>

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Runs the dialog modally; -1 when it could not be created.
    virtual int DoModal();
    // A modeless dialog; shown when its template has WS_VISIBLE.
    bool Create(UINT templateId, CWnd* parent = nullptr);
    bool CreateIndirect(const CDialogSpec& spec, CWnd* parent = nullptr);
    // From a template image (such as one rewritten in place); false when
    // the image is damaged.
    bool CreateIndirect(std::span<const std::uint8_t> templateImage, CWnd* parent = nullptr);
    // A modal dialog from a template given in place of the resource.
    void InitModalIndirect(const CDialogSpec& spec, CWnd* parent = nullptr);

    void EndDialog(int result);
    bool IsModal() const { return m_bModal; }
    bool IsEnded() const { return m_bEnded; }
    int GetResult() const { return m_nResult; }
    UINT GetTemplateId() const { return m_nIDTemplate; }

    // Data exchange: reads the controls into the members (save) or shows the
    // members; false when a field was refused.
    bool UpdateData(bool saveAndValidate = true);

    void MapDialogRect(CRect* rect) const;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl();
    void PrevDlgCtrl();
    void SetDefID(UINT id);
    UINT GetDefID() const;

    bool PreTranslateMessage(MSG* msg) override;

    // For the hosts: the template the dialog is being made from.
    const CDialogSpec* GetSpec() const { return m_spec ? &*m_spec : nullptr; }

protected:
    // Called when the window and its controls exist; returns true to let the
    // framework put the focus on the first control. By default it shows the
    // members (UpdateData(false)).
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Loads the template (the application's resources, or the indirect one).
    bool LoadSpec(UINT templateId);
    // Makes the window and its controls and runs OnInitDialog.
    bool CreateDialogWindow(CWnd* parent);

    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDTemplate = 0;

private:
    // The controls in tab order that can take the focus.
    std::vector<CWnd*> TabStops() const;
    void AskControlColours();
    void FocusFirstControl();

    std::optional<CDialogSpec> m_spec;
    std::optional<CDialogSpec> m_indirectSpec;
    bool m_bModal = false;
    bool m_bEnded = false;
    int m_nResult = 0;
    UINT m_nDefID = 0;
};
