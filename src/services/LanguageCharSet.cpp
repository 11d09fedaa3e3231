/*
 * Maps code pages to font character sets and those to language names by fixed lookups without
 * shared state. The -1 of FromCodePage can go straight into Language, whose default answers "en".
 */
#include "services/LanguageCharSet.h"

#include <utility>

namespace LanguageCharSet {

int FromCodePage(int codePage)
{
    static const std::pair<int, int> kPages[] = {
        {874, Thai},       {932, ShiftJis}, {936, Gb2312},   {949, Hangeul},  {950, ChineseBig5},
        {1250, EastEurope}, {1251, Russian}, {1252, Ansi},     {1253, Greek},   {1254, Turkish},
        {1255, Hebrew},    {1256, Arabic},  {1257, Baltic},   {1258, Vietnamese}, {1361, Johab},
    };
    for (const auto& [page, charSet] : kPages) {
        if (page == codePage)
            return charSet;
    }
    return -1;
}

const char* Language(int charSet)
{
    switch (charSet) {
    case ShiftJis: return "ja";
    // Two sets share one language: page 949 gives Hangeul and page 1361 Johab, and both end as
    // "ko".
    case Hangeul:
    case Johab: return "ko";
    case Gb2312: return "zh-cn";
    case ChineseBig5: return "zh-tw";
    case Greek: return "el";
    case Turkish: return "tr";
    case Vietnamese: return "vi";
    case Hebrew: return "he";
    case Arabic: return "ar";
    case Baltic: return "lt";
    case Russian: return "ru";
    case Thai: return "th";
    case EastEurope: return "pl";
    // Ansi and Default have no case of their own and end here.
    default: return "en";
    }
}

} // namespace LanguageCharSet
