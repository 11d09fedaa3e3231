/*
 * Turns the items of a dialog template into child windows of a window that already exists.
 * CreateControls walks the items in template order, lets MakeControlObject choose the framework
 * object, creates its window and then hands the object to the parent. The order matters, because a
 * spin button can be tied to the control made just before it.
 */
#include "platform/framework/CDialogBuilder.h"

#include "platform/framework/CButton.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/CProgressCtrl.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/CStatic.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/CTreeCtrl.h"
#include "platform/framework/ControlKind.h"

// The result is never null: a class name that maps to no framework control falls out of the switch
// and gets a plain CWnd.
std::unique_ptr<CWnd> CDialogBuilder::MakeControlObject(const std::wstring& className)
{
    switch (ControlKindOf(className)) {
    case ControlKind::Button:
        return std::make_unique<CButton>();
    case ControlKind::Edit:
        return std::make_unique<CEdit>();
    case ControlKind::Static:
        return std::make_unique<CStatic>();
    case ControlKind::ListBox:
        return std::make_unique<CListBox>();
    case ControlKind::ComboBox:
        return std::make_unique<CComboBox>();
    case ControlKind::ScrollBar:
        return std::make_unique<CScrollBar>();
    case ControlKind::Spin:
        return std::make_unique<CSpinButtonCtrl>();
    case ControlKind::Tab:
        return std::make_unique<CTabCtrl>();
    case ControlKind::Tree:
        return std::make_unique<CTreeCtrl>();
    case ControlKind::Progress:
        return std::make_unique<CProgressCtrl>();
    case ControlKind::Custom:
        break;
    }
    return std::make_unique<CWnd>();
}

bool CDialogBuilder::CreateControls(CWnd& window, const CDialogSpec& spec)
{
    CHost& host = AfxGetHost();
    CWnd* previous = nullptr;
    for (const CDialogItemSpec& item : spec.items) {
        std::unique_ptr<CWnd> control = MakeControlObject(item.className);
        CWindowSpec child;
        child.className = item.className;
        child.text = item.text;
        child.style = item.style | WS_CHILD;
        child.exStyle = item.exStyle;
        child.rect = host.MapDialogRect(window, item.rect);
        child.parent = &window;
        child.id = item.id;
        // On failure the unique_ptr destroys this control, while those adopted in earlier passes
        // stay with the window.
        if (!control->CreateFromSpec(child))
            return false;
        // A picture static names its picture resource by number.
        if (auto* picture = dynamic_cast<CStatic*>(control.get()); picture && item.textOrdinal != 0) {
            // The static type is a number in the low style bits, not a flag. SS_ICON is 3 and
            // SS_BITMAP is 14, which share a bit, so the masked value is compared whole.
            if ((item.style & SS_TYPEMASK) == SS_BITMAP)
                picture->SetBitmap(item.textOrdinal);
            else if ((item.style & SS_TYPEMASK) == SS_ICON)
                picture->SetIcon(item.textOrdinal);
        }
        // A spin button with UDS_AUTOBUDDY takes the control before it.
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(control.get()); spin && (item.style & UDS_AUTOBUDDY))
            spin->SetBuddy(previous);
        // Taken before the move, which leaves control empty. The object itself stays where it is,
        // so the pointer still serves as buddy in the next pass.
        previous = control.get();
        window.AdoptChild(std::move(control));
    }
    return true;
}
