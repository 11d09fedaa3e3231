/*
 * Reads each setting from the application on every call, without keeping it, and turns its text
 * into a number or a switch. The public functions only pair a key with its default.
 */
#include "view/ViewSettings.h"

#include "document/CDesignApp.h"
#include "platform/base/NumberText.h"

#include <cmath>
#include <string>

namespace view_settings {
namespace {

double Step(const wchar_t* key, double defaultValue)
{
    const CDesignApp* app = CDesignApp::Get();
    if (!app)
        return defaultValue;
    const std::wstring text = app->GetSetting(L"Zooms", key, L"");
    std::size_t consumed = 0;
    const double value = qlm::ParseDoublePrefix(text, &consumed);
    // NaN needs the finite test, because it would slip past the comparison with 0.
    if (consumed == 0 || !std::isfinite(value) || value <= 0.0)
        return defaultValue;
    return value;
}

bool Flag(const wchar_t* key, bool defaultValue)
{
    const CDesignApp* app = CDesignApp::Get();
    if (!app)
        return defaultValue;
    const std::wstring text = app->GetSetting(L"Design", key, defaultValue ? L"1" : L"0");
    std::size_t consumed = 0;
    const long value = qlm::ParseLongPrefix(text, &consumed);
    // Any number but 0 switches on, so 2 and -1 count as on; text without a number keeps the
    // default.
    return consumed == 0 ? defaultValue : value != 0;
}

} // namespace

double ZoomIn() { return Step(L"In", 0.1); }
double ZoomOut() { return Step(L"Out", 0.1); }
double ZoomAll() { return Step(L"All", 0.9); }
bool BackBuffer() { return Flag(L"BackBuffer", true); }
bool PrintFrame() { return Flag(L"ImpFrm", true); }
bool PrintBlackAndWhite() { return Flag(L"ImpBW", false); }

} // namespace view_settings
