/*
 * Loads the locale named by the environment into a separate locale_t, so the process's own locale
 * stays untouched, and falls back to "." where a step gives nothing.
 */
#include "platform/base/UserLocale.h"

#include "platform/base/Utf16.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace qlm {

namespace {

const char* NumericLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return nullptr;
}

} // namespace

std::wstring UserDecimalSeparator()
{
    const char* name = NumericLocaleName();
    if (!name)
        return L".";
    locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return L".";
    // This text belongs to the locale object, so it is copied into the wide string before
    // freelocale.
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    std::wstring separator = radix && *radix ? FromUtf8(radix) : std::wstring(L".");
    freelocale(locale);
    return separator.empty() ? std::wstring(L".") : separator;
}

} // namespace qlm
