/*
 * Reads two settings afresh from the application on each call and overlays Support with a hold
 * kept in memory.
 */
#include "bomdata/CBomSettings.h"

#include "document/CDesignApp.h"
#include "platform/base/NumberText.h"

#include <string>

namespace {

// Text after the number is ignored: "3x" gives 3, while "x" gives the fallback.
int ReadNumber(const wchar_t* section, const wchar_t* key, int fallback)
{
    const CDesignApp* app = CDesignApp::Get();
    if (!app)
        return fallback;
    const std::wstring text = app->GetSetting(section, key, std::to_wstring(fallback));
    std::size_t consumed = 0;
    const long value = qlm::ParseLongPrefix(text, &consumed);
    return consumed == 0 ? fallback : static_cast<int>(value);
}

std::wstring SupportText()
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetSetting(L"Design", L"Support", L"2") : std::wstring(L"2");
}

} // namespace

int CBomSettings::Support()
{
    const int value = ReadNumber(L"Design", L"Support", 2);
    // The texts are compared, not the numbers, so a rewritten setting ends the hold; once a call
    // has seen another text, the old one coming back does not revive it.
    if (s_heldSupport && *s_heldSupport != SupportText())
        s_heldSupport.reset();
    return s_heldSupport && value == 2 ? 1 : value;
}

void CBomSettings::HoldSupportAtOne()
{
    if (ReadNumber(L"Design", L"Support", 2) == 2)
        s_heldSupport = SupportText();
}

int CBomSettings::Split() { return ReadNumber(L"Design", L"Split", 0); }

void CBomSettings::ReleaseSupportHold() { s_heldSupport.reset(); }
