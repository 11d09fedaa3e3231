#include "platform/base/ReplacementTempNames.h"

#include <cstdio>

namespace qlm {

namespace {

constexpr std::string_view kPrefix = "~";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kHexDigits = 16;
// "~", ".", the digits and ".tmp".
constexpr std::size_t kAddedBytes = kPrefix.size() + 1 + kHexDigits + kSuffix.size();

// The longest start of a UTF-8 name that fits `bytes` without cutting a
// character in two.
std::string_view CutAtCharacter(std::string_view name, std::size_t bytes)
{
    if (name.size() <= bytes)
        return name;
    std::size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

} // namespace

std::string ReplacementTempName(std::string_view targetName, std::uint64_t unique)
{
    const std::size_t room = kMaxFileNameBytes - kAddedBytes;
    char digits[kHexDigits + 2];
    std::snprintf(digits, sizeof digits, ".%016llx", static_cast<unsigned long long>(unique));
    std::string name(kPrefix);
    name.append(CutAtCharacter(targetName, room));
    name.append(digits);
    name.append(kSuffix);
    return name;
}

} // namespace qlm
