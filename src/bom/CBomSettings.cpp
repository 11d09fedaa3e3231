/*
 * Reads the bill's numeric settings afresh on each call, with a built-in default for when there is
 * no application object or no usable number.
 */
#include "bom/CBomSettings.h"

#include "document/CDesignApp.h"
#include "platform/base/NumberText.h"

#include <string>

namespace {

int ReadNumber(const wchar_t* section, const wchar_t* key, int fallback)
{
    const CDesignApp* app = CDesignApp::Get();
    if (!app)
        return fallback;
    const std::wstring text = app->GetSetting(section, key, std::to_wstring(fallback));
    std::size_t consumed = 0;
    const long value = qlm::ParseLongPrefix(text, &consumed);
    // The consumed count tells unreadable text from a real 0; "3x" still reads as 3.
    return consumed == 0 ? fallback : static_cast<int>(value);
}

} // namespace

int CBomSettings::Support() { return ReadNumber(L"Design", L"Support", 2); }

int CBomSettings::Split() { return ReadNumber(L"Design", L"Split", 0); }
