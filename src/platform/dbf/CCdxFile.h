#pragma once
// The compound index file format (FoxPro CDX, compact nodes of 512 bytes):
// a tag directory whose keys are the tag names, and one B-tree per tag
// whose leaves pack keys by shared prefix and trailing padding.

#include "platform/dbf/CCdxTagImage.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class CCdxFile {
public:
    static constexpr std::size_t kNodeSize = 512;
    static constexpr std::size_t kHeaderSize = 1024;
    static constexpr int kMaxKeyLength = 240;
    static constexpr int kTagNameLength = 10;

    // Reads every tag of a file. `fillFor` gives the padding byte of a tag's
    // keys from its description. Returns nothing, with a description in
    // *problem, when any header or node is damaged: outside the file, linked
    // into a loop, or holding more than it can.
    static std::optional<std::vector<CCdxTagImage>> Decode(std::string_view bytes,
                                                           const std::function<char(const CCdxTagDef&)>& fillFor,
                                                           std::string* problem = nullptr);

    // Writes tags whose keys are already in order.
    static std::string Encode(const std::vector<CCdxTagImage>& tags);
};

} // namespace qlm
