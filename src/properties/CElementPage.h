#pragma once
// The base of the element pages: a property page known by its class name,
// made by the property window for an entry of the shown element's page
// list, with the entry's mode and mark. A plain CElementPage (a test's
// stand-in) shows its template's controls and edits nothing.

#include "properties/CPropPage.h"
#include "ranges/CRangeElementPageTraits.h"

#include <string>
#include <string_view>

class CDev;
class CDimension;

class CElementPage : public CPropPage {
public:
    CElementPage(std::wstring_view className, int dialogId, CRun* run)
        : CPropPage(static_cast<UINT>(dialogId), run), m_strClass(className)
    {
    }

    const std::wstring& ClassName() const { return m_strClass; }

    // The mark of the page list's entry.
    int m_nMark = 0;
    // The flag a cover page is made with: 1 the end-piece page, 0 the cover
    // page.
    int m_nFlag = 0;
    // Fills the page's choices again from the element (the pages whose
    // choices depend on another page's edits); nothing by default.
    virtual void RefreshChoices() {}

protected:
    // The shown element; null while the page shows none.
    CDev* Element() const;
    // The element's property ("" when it has none).
    std::wstring ElementProp(std::wstring_view name) const;
    // Writes an element property when its value changes, taking the
    // element's undo step first; true when it changed.
    bool WriteElementProp(const std::wstring& name, const std::wstring& value);
    // Whether the owning run has been calculated (with or without remarks).
    bool Calculated() const;
    // What the pages ask of the run's range, told by its catalogue code.
    CRangeElementPageTraits PageTraits() const;
    // Whether the selection is the element's body (else one of its ports).
    static bool BodySelected();
    // The document's unit system; null without a document.
    const CDimension* Units() const;
    // A length as the edits show it (all display units) and as the statics
    // show it (main unit); "%d" without a document.
    std::wstring FormatCompound(double length) const;
    std::wstring FormatMain(double length) const;
    // A typed length in millimetres; false when the text is no length.
    bool ParseLength(std::wstring_view text, double& length) const;
    // Selects the whole text of an edit and gives it the focus, unless the
    // window is losing activation.
    void SelectAndFocus(int id);
    // The element's body size chosen by a port: the first dimension for
    // ports 1 and 5, the second for 0 and 4, the third for 2 and 3; 0
    // without a body or for another port.
    static int BodySize(const CDev& element, int port);
    // The document's views are told that the bill of materials changed its
    // totals.
    void UpdateTotals() const;

private:
    std::wstring m_strClass;
};
