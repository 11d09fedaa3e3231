#pragma once
// The group page of every element: the element's catalogue reference as
// its bill-of-materials line shows it, editable where the element has a
// line of its own, its group suffix kept; for a tap-off unit, a button that
// takes the unit out of the window and opens the tap-off selection.

#include "properties/CElementPage.h"

#include <string>

class CGroupPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 204;
    static constexpr int kApplyAll = 1072;
    static constexpr int kReference = 1073;
    static constexpr int kTapOff = 1374;
    static constexpr UINT kTapOffBitmap = 31056;
    // The design view's tap-off command.
    static constexpr UINT kTapOffCommand = 33030;

    explicit CGroupPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Load();
    void Save();
    void OnTapOff();
    // The reference of the first element up- or downstream that has a line
    // of its own; without one the generic reference of the element (body)
    // or of a straight of its variant (port).
    std::wstring DefaultReference(bool body) const;

    int m_bApplyAll = 0;
    std::wstring m_strRef;
    std::wstring m_strSuffix;
};
