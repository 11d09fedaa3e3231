/*
 * Asks fontconfig for the best match to a face and language, and accepts it only if it covers that
 * language. The steps build a pattern, apply the configured substitutions, match, and then check
 * the result. The family returned may differ from the one asked for.
 */
#include "services/CFontFinder.h"

#include "platform/base/Utf16.h"

#include <fontconfig/fontconfig.h>

#include <memory>

std::optional<std::wstring> CFontFinder::FindFace(std::wstring_view face, const char* language) const
{
    if (!FcInit())
        return std::nullopt;
    const auto* lang = reinterpret_cast<const FcChar8*>(language);
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern)
        return std::nullopt;
    const std::string family = qlm::ToUtf8(face);
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern.get(), FC_LANG, lang);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                                  &FcPatternDestroy);
    if (!match)
        return std::nullopt;
    FcLangSet* langs = nullptr;
    FcChar8* matched = nullptr;
    // Matching returns the nearest font even when it lacks the language, hence this check; a font
    // that covers only another territory's variant is refused too.
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &langs) != FcResultMatch ||
        FcLangSetHasLang(langs, lang) != FcLangEqual ||
        FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch)
        return std::nullopt;
    // The matched string belongs to the match pattern, so it is converted before that pattern is
    // destroyed.
    return qlm::FromUtf8(reinterpret_cast<const char*>(matched));
}
