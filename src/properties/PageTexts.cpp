/*
 * Looks page texts up through the application object, giving an empty text without one.
 */
#include "properties/PageTexts.h"

#include "platform/framework/CWinApp.h"

namespace qlm::props {

std::wstring PageText(UINT id)
{
    const CWinApp* app = AfxGetApp();
    return app ? app->LoadResourceString(id) : std::wstring();
}

} // namespace qlm::props
