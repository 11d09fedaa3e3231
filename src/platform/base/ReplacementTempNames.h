#pragma once
// The temporary files that a file replacement (CFileReplacement) writes
// beside its target: "~", the target's name, ".", 16 hexadecimal digits and
// ".tmp". A target name too long for that is cut short (at a character
// boundary), so that the temporary name stays within the longest name a
// folder entry may have.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qlm {

// The longest name of a folder entry, in bytes (NAME_MAX).
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The temporary name for a target's file name (its bytes on disk) and 64
// bits that make it unique.
std::string ReplacementTempName(std::string_view targetName, std::uint64_t unique);

} // namespace qlm
