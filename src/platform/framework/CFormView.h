#pragma once
// A view made from a dialog template: its window holds the template's
// controls, which the view reaches by id (GetDlgItem, GetDlgItemText, ...)
// and exchanges with its members (DoDataExchange, UpdateData). The window
// gets WM_CREATE before the controls exist; OnInitialUpdate shows the
// members in the controls.

#include "platform/framework/CDataExchange.h"
#include "platform/framework/CDialogSpec.h"
#include "platform/framework/CView.h"

#include <optional>

class CFormView : public CView {
public:
    explicit CFormView(UINT templateId);
    ~CFormView() override;

    // The template's window is made as a child (without caption or frame)
    // at rect; false when the template is missing or a control fails.
    bool Create(CWnd* parent, UINT id, CCreateContext* context, const CRect& rect = CRect(),
                DWORD style = WS_CHILD | WS_VISIBLE) override;
    using CView::Create;

    UINT GetTemplateId() const { return m_nIDTemplate; }
    // The template's size in pixels.
    CSize GetTemplateSize() const { return m_sizeTemplate; }

    // Reads the controls into the members (save) or shows the members; false
    // when a field was refused.
    bool UpdateData(bool saveAndValidate = true);
    void OnInitialUpdate() override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    UINT m_nIDTemplate;
    CSize m_sizeTemplate;
};
