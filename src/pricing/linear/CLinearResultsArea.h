#pragma once
// The results area of the linear form: painted by the form, and a right
// click on it goes to the form, which offers the column menu over the
// grid's titles.

#include "app/COwnerDrawStatic.h"

#include <functional>

class CLinearResultsArea : public COwnerDrawStatic {
public:
    std::function<void(CPoint)> m_onRightClick;

protected:
    void OnRButtonDown(UINT flags, CPoint point) override;
};
