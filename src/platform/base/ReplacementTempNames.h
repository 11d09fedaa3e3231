#pragma once
// The temporary files that a file replacement (CFileReplacement) writes
// beside its target: "~", the target's name, ".", 16 hexadecimal digits and
// ".tmp". A target name too long for that is cut short (at a character
// boundary), so that the temporary name stays within the longest name a
// folder entry may have. A save that is killed leaves its temporary file
// behind; the next replacement in that folder removes such files once they
// are old and no replacement holds them (a replacement keeps its temporary
// file locked while it writes it).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qlm {

// The longest name of a folder entry, in bytes (NAME_MAX).
inline constexpr std::size_t kMaxFileNameBytes = 255;
// How old a left temporary file must be before a replacement removes it.
inline constexpr std::chrono::minutes kStaleTempAge{10};

// The temporary name for a target's file name (its bytes on disk) and 64
// bits that make it unique.
std::string ReplacementTempName(std::string_view targetName, std::uint64_t unique);
// Whether a folder entry's name has the form of such a temporary name.
bool IsReplacementTempName(std::string_view name);
// Removes from the folder the regular files of this user that have the
// form of a temporary name, were last written longer than `age` ago and are
// not locked by a replacement under way. Links and other entries stay.
// Returns how many files went.
int RemoveStaleReplacementTemps(const std::filesystem::path& folder, std::chrono::seconds age);

} // namespace qlm
