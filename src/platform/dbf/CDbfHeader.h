#pragma once
// The header of a dBASE table (dBASE III/IV, FoxPro, Visual FoxPro): the
// version byte, record count and sizes, and the field descriptors. Parsing
// checks every count and length against the file it came from.

#include "platform/dbf/CDbfFieldDef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class CDbfHeader {
public:
    static constexpr unsigned char kFlagProductionIndex = 0x01;
    static constexpr unsigned char kVersionDbase3 = 0x03;
    static constexpr unsigned char kVersionVisualFoxPro = 0x30;

    unsigned char version = kVersionDbase3;
    unsigned char flags = 0;        // byte 28: 0x01 production index, 0x02 memo
    unsigned char codePageMark = 0; // byte 29
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    int year = 0, month = 0, day = 0; // last update
    std::vector<CDbfFieldDef> fields;
    int nullFlagsField = -1;        // index in fields of the hidden null flags, -1 when none

    // Parses the first bytes of a table file (at least the header; pass the
    // whole header area) whose total size is fileSize. Returns nothing when
    // the header is damaged or the records it counts are not all in the file.
    static std::optional<CDbfHeader> Parse(std::string_view bytes, std::uint64_t fileSize);

    // Builds a header for new fields: offsets, null bits and the hidden
    // null-flags field are laid out here; the version is Visual FoxPro when a
    // field needs it, dBASE III otherwise. Returns nothing for a bad field list.
    static std::optional<CDbfHeader> ForFields(const std::vector<CDbfFieldDef>& fields, std::string* problem = nullptr);

    // The header bytes, with the field terminator (and the Visual FoxPro
    // back-link area where the version has one).
    std::string Serialize() const;
    // Bytes 4..7, 1..3: the record count and the update date.
    void SetToday();

    static bool IsKnownType(char type);
    // Types whose value is stored as binary bytes, not text.
    static bool IsBinaryType(char type);
};

} // namespace qlm
