/*
 * Reads a dBASE table header from raw bytes, lays out a new one for a list of fields, and turns a
 * header back into bytes. Parse and ForFields both place the fields by adding up their lengths
 * from offset 1, and both number the null bits through AssignNullBits, so field order decides both
 * layouts. Parse refuses sizes that do not fit the file, while ForFields checks names and lengths
 * and describes the first problem. Serialize fills a buffer of headerLength bytes, so one of those
 * two has to set that length first.
 */
#include "platform/dbf/CDbfHeader.h"

#include "platform/dbf/DbfBytes.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

namespace qlm {

namespace {

constexpr std::size_t kPrefixSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kTerminator = 0x0D;
// Extra room that ForFields reserves after the terminator of a Visual FoxPro header; Serialize
// leaves it zero.
constexpr std::size_t kBacklinkSize = 263;
constexpr unsigned char kFieldFlagNullable = 0x02;
constexpr unsigned char kFieldFlagSystem = 0x01;

std::uint16_t Read16(std::string_view b, std::size_t at) { return static_cast<std::uint16_t>(dbf::Get16(b, at)); }
using dbf::Get32;
using dbf::Put16;
using dbf::Put32;

bool IsKnownVersion(unsigned char v)
{
    switch (v) {
    case 0x02: case 0x03: case 0x04: case 0x05: case 0x30: case 0x31: case 0x32:
    case 0x43: case 0x63: case 0x83: case 0x8B: case 0x8E: case 0xCB: case 0xF5: case 0xFB:
        return true;
    default:
        return false;
    }
}

// Decides whether Parse honours the nullable flag and whether Serialize writes field offsets.
bool IsVisualFoxPro(unsigned char v) { return v == 0x30 || v == 0x31 || v == 0x32; }

bool NeedsVisualFoxPro(const CDbfFieldDef& f)
{
    // strchr also finds the closing zero of the list, so a zero type would count as a match here.
    // ForFields calls ValidateLength first, which rejects that type.
    return f.nullable || std::strchr("IBTYWVQ0", f.type) != nullptr;
}

// Gives each nullable (and variable-length) field its bit in the null flags.
int AssignNullBits(std::vector<CDbfFieldDef>& fields)
{
    int next = 0;
    for (CDbfFieldDef& f : fields) {
        if (f.type == '0')
            continue;
        // A variable-length field takes one bit of its own before any null bit. With a nullable V
        // followed by a nullable C, V skips bit 0 and gets nullBit 1, C gets 2, and the result is
        // 3 bits.
        if (f.type == 'V' || f.type == 'Q')
            ++next;
        f.nullBit = f.nullable ? next++ : -1;
    }
    return next;
}

bool ValidName(std::string_view name)
{
    // Ten characters at most, because the name has 11 bytes in the descriptor and the last one
    // stays zero.
    if (name.empty() || name.size() > 10 || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Returns an empty string when the length is allowed, otherwise the message for the caller. Some
// types that Parse accepts, such as M, G and V, end in the default branch: they can be read but
// not created.
std::string ValidateLength(const CDbfFieldDef& f)
{
    auto fixed = [&](int n) { return f.length == n ? std::string() : "field " + f.name + " must have length " + std::to_string(n); };
    switch (f.type) {
    case 'C': return f.length >= 1 && f.length <= 254 ? "" : "field " + f.name + ": length 1 to 254";
    case 'N':
    case 'F':
        // Decimals need two places besides their own, for the point and a digit before it: length
        // 5 allows 3 decimals (0.123) but not 4.
        if (f.length < 1 || f.length > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2))
            return "field " + f.name + ": bad length or decimals";
        return "";
    case 'L': return fixed(1);
    case 'D': return fixed(8);
    case 'I': return fixed(4);
    case 'B': case 'T': case 'Y': return fixed(8);
    case 'W': return f.length >= 2 && f.length <= 254 && f.length % 2 == 0 ? "" : "field " + f.name + ": even length 2 to 254";
    default: return "field " + f.name + ": type " + std::string(1, f.type) + " cannot be created";
    }
}

} // namespace

bool CDbfHeader::IsKnownType(char type)
{
    // The zero test is needed because strchr would match the terminator of the list.
    return type != 0 && std::strchr("CNFLDIBTYWMGP0VQ", type) != nullptr;
}

bool CDbfHeader::IsBinaryType(char type)
{
    return type != 0 && std::strchr("16BIPQRTY", type) != nullptr;
}

std::optional<CDbfHeader> CDbfHeader::Parse(std::string_view bytes, std::uint64_t fileSize)
{
    if (bytes.size() < kPrefixSize || fileSize < kPrefixSize)
        return std::nullopt;
    CDbfHeader h;
    h.version = static_cast<unsigned char>(bytes[0]);
    if (!IsKnownVersion(h.version))
        return std::nullopt;
    h.year = static_cast<unsigned char>(bytes[1]) + 1900;
    h.month = static_cast<unsigned char>(bytes[2]);
    h.day = static_cast<unsigned char>(bytes[3]);
    h.recordCount = Get32(bytes, 4);
    h.headerLength = Read16(bytes, 8);
    h.recordLength = Read16(bytes, 10);
    h.flags = static_cast<unsigned char>(bytes[28]);
    h.codePageMark = static_cast<unsigned char>(bytes[29]);

    // At least one descriptor has to fit, and the header must lie inside both the bytes passed in
    // and the file. The descriptor loop relies on this to stay within bytes.
    if (h.headerLength < kPrefixSize + kDescriptorSize || h.headerLength > bytes.size() || h.headerLength > fileSize)
        return std::nullopt;
    // The deletion flag takes one byte, so a record with any data has at least two.
    if (h.recordLength < 2)
        return std::nullopt;
    // Widened to 64 bits before multiplying: 100,000 records of 50,000 bytes make 5,000,000,000,
    // which 32 bits cannot hold. A file longer than needed is accepted.
    const std::uint64_t needed = static_cast<std::uint64_t>(h.headerLength) +
                                 static_cast<std::uint64_t>(h.recordCount) * h.recordLength;
    if (needed > fileSize)
        return std::nullopt;

    int offset = 1; // after the deletion flag
    std::size_t pos = kPrefixSize;
    // Ends at the terminator or when no whole descriptor is left before headerLength, so a header
    // without a terminator is still read.
    while (pos + kDescriptorSize <= h.headerLength && static_cast<unsigned char>(bytes[pos]) != kTerminator) {
        std::string_view d = bytes.substr(pos, kDescriptorSize);
        CDbfFieldDef f;
        std::string_view rawName = d.substr(0, 11);
        // A name that fills all 11 bytes has no zero; find then gives npos and min keeps the full
        // length.
        rawName = rawName.substr(0, std::min(rawName.find('\0'), rawName.size()));
        while (!rawName.empty() && rawName.back() == ' ')
            rawName.remove_suffix(1);
        if (rawName.empty())
            return std::nullopt;
        f.name.assign(rawName);
        for (char& c : f.name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[11])));
        if (d[11] == '0')
            f.type = '0';
        if (!IsKnownType(f.type))
            return std::nullopt;
        f.length = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        const auto fieldFlags = static_cast<unsigned char>(d[18]);
        // The flag counts only in Visual FoxPro tables, and not on system fields such as the
        // hidden null flags.
        f.nullable = IsVisualFoxPro(h.version) && (fieldFlags & kFieldFlagNullable) != 0 &&
                     (fieldFlags & kFieldFlagSystem) == 0;
        // With a recordLength of 11 the first field may have up to 10 bytes, since 1 + 10 = 11. A
        // zero length is refused. Fields may end before the record does.
        if (f.length == 0 || offset + f.length > h.recordLength)
            return std::nullopt;
        if ((f.type == 'I' && f.length != 4) || ((f.type == 'T' || f.type == 'Y') && f.length != 8))
            return std::nullopt;
        // The offset is the running sum of the lengths; the one stored in a Visual FoxPro
        // descriptor is not read.
        f.offset = offset;
        offset += f.length;
        // Taken before the push, so the current size is the index this field is about to get.
        if (f.type == '0')
            h.nullFlagsField = static_cast<int>(h.fields.size());
        h.fields.push_back(std::move(f));
        pos += kDescriptorSize;
    }
    if (h.fields.empty())
        return std::nullopt;
    const int bits = AssignNullBits(h.fields);
    // A one-byte flags field holds 8 bits, so 9 would not fit. Dropping all the bits keeps the
    // table readable and keeps nullBit from pointing outside the field.
    if (bits > 0 && (h.nullFlagsField < 0 || bits > 8 * h.fields[static_cast<std::size_t>(h.nullFlagsField)].length)) {
        for (CDbfFieldDef& f : h.fields) // no room for the bits: treat the fields as not nullable
            f.nullBit = -1;
    }
    return h;
}

// Works on copies of the fields, with names and types put in capitals before the checks, so "id"
// and "ID" count as the same name. On failure *problem is set if given and nothing is returned.
std::optional<CDbfHeader> CDbfHeader::ForFields(const std::vector<CDbfFieldDef>& fields, std::string* problem)
{
    auto fail = [&](std::string text) -> std::optional<CDbfHeader> {
        if (problem)
            *problem = std::move(text);
        return std::nullopt;
    };
    if (fields.empty())
        return fail("no fields");
    CDbfHeader h;
    bool vfp = false;
    for (const CDbfFieldDef& in : fields) {
        CDbfFieldDef f = in;
        for (char& c : f.name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
        if (!ValidName(f.name))
            return fail("bad field name '" + in.name + "'");
        for (const CDbfFieldDef& other : h.fields)
            if (other.name == f.name)
                return fail("field " + f.name + " given twice");
        if (std::string bad = ValidateLength(f); !bad.empty())
            return fail(bad);
        if (f.type != 'N' && f.type != 'F' && f.type != 'B')
            f.decimals = 0;
        vfp = vfp || NeedsVisualFoxPro(f);
        h.fields.push_back(std::move(f));
    }
    h.version = vfp ? kVersionVisualFoxPro : kVersionDbase3;
    h.codePageMark = vfp ? 0x03 : 0x02;
    // Bits are numbered before the hidden field is added, because their count gives its length: 9
    // bits need (9 + 7) / 8 = 2 bytes. Offsets come afterwards so that they include this field.
    const int bits = AssignNullBits(h.fields);
    if (bits > 0) {
        CDbfFieldDef nulls;
        nulls.name = "_NULLFLAGS";
        nulls.type = '0';
        nulls.length = (bits + 7) / 8;
        h.nullFlagsField = static_cast<int>(h.fields.size());
        h.fields.push_back(nulls);
    }
    int offset = 1;
    for (CDbfFieldDef& f : h.fields) {
        f.offset = offset;
        offset += f.length;
    }
    // Checked while offset is still an int, since recordLength has only 16 bits and would wrap.
    if (offset > 65535)
        return fail("records longer than 65535 bytes");
    h.recordLength = static_cast<std::uint16_t>(offset);
    // Three fields give 32 + 96 + 1 = 129 bytes, or 392 with the back-link area.
    h.headerLength = static_cast<std::uint16_t>(kPrefixSize + kDescriptorSize * h.fields.size() + 1 +
                                                (vfp ? kBacklinkSize : 0));
    h.SetToday();
    return h;
}

// Sets the date from local time and leaves recordCount alone. tm_year counts from 1900 and tm_mon
// from 0, hence the additions.
void CDbfHeader::SetToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    year = parts.tm_year + 1900;
    month = parts.tm_mon + 1;
    day = parts.tm_mday;
}

std::string CDbfHeader::Serialize() const
{
    std::string b(headerLength, '\0');
    b[0] = static_cast<char>(version);
    // The year is one byte counted from 1900, so 2024 is stored as 124; the clamp stops other
    // years from wrapping.
    b[1] = static_cast<char>(std::clamp(year - 1900, 0, 255));
    b[2] = static_cast<char>(month);
    b[3] = static_cast<char>(day);
    Put32(b, 4, recordCount);
    Put16(b, 8, headerLength);
    Put16(b, 10, recordLength);
    b[28] = static_cast<char>(flags);
    b[29] = static_cast<char>(codePageMark);
    std::size_t pos = kPrefixSize;
    for (const CDbfFieldDef& f : fields) {
        // Stops while a byte is still free for the terminator after the last descriptor.
        if (pos + kDescriptorSize >= b.size())
            break;
        // The buffer starts zeroed, so copying at most 10 bytes leaves the name zero-terminated.
        std::memcpy(&b[pos], f.name.data(), std::min<std::size_t>(f.name.size(), 10));
        b[pos + 11] = f.type;
        if (IsVisualFoxPro(version))
            Put32(b, pos + 12, static_cast<std::uint32_t>(f.offset));
        b[pos + 16] = static_cast<char>(f.length);
        b[pos + 17] = static_cast<char>(f.decimals);
        unsigned char fieldFlags = 0;
        // The system mark makes Parse treat this field as not nullable when the header is read
        // back.
        if (f.type == '0')
            fieldFlags = kFieldFlagSystem | 0x04;
        else if (f.nullable)
            fieldFlags = kFieldFlagNullable;
        else if (f.type == 'W' || f.type == 'Q')
            fieldFlags = 0x04; // binary
        b[pos + 18] = static_cast<char>(fieldFlags);
        pos += kDescriptorSize;
    }
    if (pos < b.size())
        b[pos] = static_cast<char>(kTerminator);
    return b;
}

} // namespace qlm
