/*
 * Keeps the one shared state and fills its label flags from the settings once.
 */
#include "view/CDrawingState.h"

#include "view/LabelStyles.h"

CDrawingState& CDrawingState::Get()
{
    static CDrawingState state;
    return state;
}

void CDrawingState::ReadLabelVisibility() const
{
    // Reading again would overwrite what the toggles set.
    if (m_bLabelVisibilityRead)
        return;
    m_bLabelVisibilityRead = true;
    for (std::size_t kind = 0; kind < m_bLabelVisible.size(); ++kind)
        m_bLabelVisible[kind] = label_styles::Read(static_cast<int>(kind)).m_bVisible != 0;
}
