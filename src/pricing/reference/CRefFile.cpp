/*
 * Converts a reference project to and from a binary stream of little-endian integers, doubles and
 * null-terminated strings. The stream has no field tags, so writing and reading must go through
 * the fields in exactly the same order, and a field left unread shifts everything after it. Write
 * produces one of two versions, chosen by how many slots the lines use, while Read accepts a range
 * of versions and converts older layouts as it goes. The string width found near the start governs
 * each later string, so it has to be read before them. Malformed or truncated input ends in an
 * archive exception, which can leave the project partly filled.
 */
#include "pricing/reference/CRefFile.h"

#include "platform/archive/CException.h"
#include "platform/base/CodePage.h"
#include "platform/base/Utf16.h"
#include "pricing/linear/LinearNumbers.h"

#include <algorithm>
#include <bit>

namespace {

// The file holds this many counters per line whatever the size of the line's own array; reading
// drops those from CRefLine::kCounters on.
constexpr int kFileCounters = 50;
// Writing puts out this many rows, so CoefRows must return the same number for the versions that
// Write produces.
constexpr int kCoefRows = 7;
constexpr int kCoefColumns = 4;
constexpr int kSectionFields = 10;
constexpr int kOldSectionFields = 5;
// The file order of a section's fields (zero-based field numbers).
constexpr std::array<int, kSectionFields> kSectionOrder = {0, 2, 5, 6, 7, 3, 4, 1, 8, 9};
// A slot word holds bits 0 to 21; the rest carry nothing.
constexpr int kSlotMask = 0x3FFFFF;
// The low 16 bits of a slot word are its quantity, and bits 16 to 21 are kept apart from it:
// 0x30005 is quantity 5 with 3 above it.
constexpr int kSlotCountMask = 0xFFFF;

[[noreturn]] void BadFormat()
{
    ThrowArchiveException(CArchiveException::badFormat);
}

// Version 460 has 5 rows, 461 has 6 and 520 has 7. Rows absent from the file are not touched by
// the reading loop.
int CoefRows(int version)
{
    if (version >= 520)
        return 7;
    return version > 460 ? 6 : 5;
}

} // namespace

// --- fields -------------------------------------------------------------------

void CRefFile::WriteInt(int value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // The lowest byte goes first, whatever the machine's own order: 0x01020304 is stored as 04 03
    // 02 01.
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
    m_out.append(bytes, 4);
}

void CRefFile::WriteDouble(double value)
{
    // The bit pattern is stored, low half first, so a value comes back exactly as it was.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    WriteInt(static_cast<int>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu)));
    WriteInt(static_cast<int>(static_cast<std::uint32_t>(bits >> 32)));
}

void CRefFile::WriteString(std::wstring_view text)
{
    // Text that fits and has only units below 0xD800 is copied unit by unit. Longer text, or text
    // that may hold surrogates, takes the slower route, which cuts it to kMaxChars and encodes it.
    bool plain = text.size() <= kMaxChars;
    for (std::size_t i = 0; plain && i < text.size(); ++i)
        plain = text[i] < 0xD800;
    if (!plain) {
        m_out += qlm::EncodeUtf16LE(qlm::LeftUtf16(text, kMaxChars));
    } else {
        const std::size_t at = m_out.size();
        m_out.resize(at + 2 * text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            m_out[at + 2 * i] = static_cast<char>(text[i] & 0xFF);
            m_out[at + 2 * i + 1] = static_cast<char>((text[i] >> 8) & 0xFF);
        }
    }
    m_out.append(2, '\0');
}

// The result is a view into the input, not a copy, so it lasts only as long as the caller's bytes.
// On failure the position has not moved.
std::string_view CRefFile::Take(std::size_t count)
{
    if (count > Remaining())
        ThrowArchiveException(CArchiveException::endOfFile);
    const std::string_view bytes = m_in.substr(m_pos, count);
    m_pos += count;
    return bytes;
}

int CRefFile::ReadInt()
{
    if (Remaining() < 4)
        ThrowArchiveException(CArchiveException::endOfFile);
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_in.data() + m_pos);
    m_pos += 4;
    return static_cast<int>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                            (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24));
}

double CRefFile::ReadDouble()
{
    const std::string_view bytes = Take(8);
    std::uint64_t bits = 0;
    // Starting from the last byte leaves byte 0 in the lowest place, which matches the order in
    // WriteDouble.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return std::bit_cast<double>(bits);
}

std::wstring CRefFile::ReadString()
{
    const std::size_t unit = m_bWideStrings ? 2 : 1;
    const auto* rest = reinterpret_cast<const unsigned char*>(m_in.data() + m_pos);
    // The limit counts units, not bytes, and allows one more than kMaxChars for the terminator.
    // With 10 bytes left and two-byte units it is 5.
    const std::size_t limit = std::min(Remaining() / unit, kMaxChars + 1);
    std::size_t length = 0;
    bool plain = true; // no surrogate: one character per unit
    while (length < limit) {
        const unsigned code = unit == 2 ? rest[2 * length] | (rest[2 * length + 1] << 8) : rest[length];
        if (code == 0)
            break;
        plain = plain && (code < 0xD800 || code > 0xDFFF);
        ++length;
    }
    // Reaching the limit means no terminator was found. A limit of kMaxChars or less came from the
    // input running out, including when nothing is left at all.
    if (length == limit) {
        if (limit <= kMaxChars)
            ThrowArchiveException(CArchiveException::endOfFile);
        BadFormat(); // no terminator among the first 512 characters
    }
    m_pos += (length + 1) * unit;
    const std::string_view bytes(reinterpret_cast<const char*>(rest), length * unit);
    if (unit == 1)
        return qlm::AnsiToWideText(bytes);
    if (!plain)
        return qlm::DecodeUtf16LE(bytes, false);
    std::wstring text(length, L'\0');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<wchar_t>(rest[2 * i] | (rest[2 * i + 1] << 8));
    return text;
}

// Rejects a count that the remaining bytes cannot hold, before anything is allocated for it.
// Dividing avoids the overflow a multiplication could cause: with 100 bytes left and 20 per entry,
// 5 passes and 6 fails. minBytes must not be zero.
int CRefFile::ReadCount(std::size_t minBytes)
{
    const int count = ReadInt();
    if (count < 0 || static_cast<std::size_t>(count) > Remaining() / minBytes)
        BadFormat();
    return count;
}

// --- writing -------------------------------------------------------------------

int CRefFile::VersionFor(const CRefProject& project)
{
    // One positive word from slot 100 on, in any line, puts the whole file in the wide version;
    // otherwise the first 100 slots are enough.
    for (const CRefLine& line : project.m_lines)
        if (std::any_of(line.m_aSlots.begin() + 100, line.m_aSlots.end(), [](int word) { return word > 0; }))
            return kWideSlotsVersion;
    return kVersion;
}

std::string CRefFile::Write(const CRefProject& project)
{
    CRefFile file;
    file.m_out.reserve(4096 + project.m_lines.size() * 8192);
    const int version = VersionFor(project);
    file.m_out.push_back('\x05');
    file.m_out.append(kHeaderSize - 1, '\0');
    file.WriteInt(version);
    // This marks two-byte strings, the only kind WriteString produces.
    file.WriteInt(1);
    // A missing property is written as an empty string to keep its place, so it reads back as
    // present but empty.
    for (const auto& prop : project.m_props)
        file.WriteString(prop ? *prop : std::wstring());
    const CRefParams& params = project.m_params;
    file.WriteString(params.m_strPriceListName2);
    // Only price lists 0 to 3 are stored here. List 5 writes 0 here and 5 in the later field,
    // while list 2 writes 2 here and leaves that field to m_nDesignLang.
    file.WriteInt(params.m_nPriceList <= 3 ? params.m_nPriceList : 0);
    file.WriteString(project.m_strPriceListName);
    file.WriteInt(params.m_nCompMO);
    for (std::size_t r = 0; r < kCoefRows; ++r)
        for (std::size_t c = 0; c < kCoefColumns; ++c) {
            // Cells (4,1) and (5,1) carry the coefficients of kinds 8 and 7, which have no rows of
            // their own in the file; Read moves them back.
            double value = params.m_dKindCoef[r][c];
            if (r == 4 && c == 1)
                value = params.m_dKindCoef[8][0];
            else if (r == 5 && c == 1)
                value = params.m_dKindCoef[7][0];
            file.WriteDouble(value);
        }
    file.WriteInt(params.m_nRefs);
    file.WriteInt(params.m_nPriceList >= 4 ? params.m_nPriceList : params.m_nDesignLang);
    const int count = static_cast<int>(std::min<std::size_t>(project.m_lines.size(), 100));
    file.WriteInt(count);
    const int slots = version == kWideSlotsVersion ? CRefLine::kSlots : 100;
    // Lines are stored last first. Read fills its list from the end as well, so three lines go out
    // as 2, 1, 0 and return to their own places.
    for (int i = count - 1; i >= 0; --i)
        file.WriteLine(project.m_lines[static_cast<std::size_t>(i)], slots);
    return std::move(file.m_out);
}

void CRefFile::WriteLine(const CRefLine& line, int slots)
{
    WriteString(line.m_strLabel);
    WriteString(line.m_strRemark);
    WriteInt(line.m_nFamily);
    WriteInt(line.m_nKind);
    WriteInt(line.m_nRating);
    // Two fields share one integer: 3 conductors with a split of 1 become 0x10003. The mask keeps
    // the conductors out of the split's half.
    WriteInt(static_cast<int>((static_cast<std::uint32_t>(line.m_nConductors) & 0xFFFFu) |
                              (static_cast<std::uint32_t>(line.m_bSplit) << 16)));
    WriteInt(line.m_nArrangement);
    WriteInt(line.m_nSpacing);
    WriteInt(line.m_nLength);
    WriteInt(line.m_nCount);
    WriteInt(line.m_nNumber);
    WriteInt(line.m_nVariant);
    WriteInt(static_cast<int>(line.m_sections.size()));
    // Sections also go last first, with their fields in kSectionOrder; ReadSections mirrors both.
    for (auto section = line.m_sections.rbegin(); section != line.m_sections.rend(); ++section)
        for (int field : kSectionOrder)
            WriteInt(section->m_n[static_cast<std::size_t>(field)]);
    for (int i = 0; i < kFileCounters; ++i)
        WriteInt(line.Counter(i));
    for (int i = 0; i < slots; ++i)
        WriteInt(line.m_aSlots[static_cast<std::size_t>(i)]);
    WriteInt(static_cast<int>(line.m_items.size()));
    for (const CRefItem& item : line.m_items) {
        WriteString(item.m_strRef);
        WriteString(item.m_strText);
        WriteInt(item.m_nPrice);
        WriteInt(item.m_nQty);
        WriteInt(item.m_nTime);
        WriteInt(item.m_nKind);
    }
}

// --- reading -------------------------------------------------------------------

void CRefFile::Read(std::string_view bytes, CRefProject& project)
{
    CRefFile file(bytes);
    const std::string_view header = file.Take(kHeaderSize);
    if (header[0] != '\x05' || header[1] != '\0')
        BadFormat();
    const int version = file.ReadInt();
    if (version < kMinVersion || version > kMaxVersion)
        BadFormat();
    // Files before 511 have no width field, so nothing may be read for them here; their strings
    // have one byte per character.
    file.m_bWideStrings = version >= 511 ? file.ReadInt() == 1 : false;
    project.m_nVersion = version;
    project.m_bWideStrings = file.m_bWideStrings;
    for (std::size_t i = 0; i < CRefProject::kPropCount; ++i) {
        // Versions up to 400 do not contain properties 7, 8 and 9. They are left unset, because
        // reading them would consume the fields that follow.
        const bool present = version > 400 || (i != 7 && i != 8 && i != 9);
        project.m_props[i] = present ? std::optional<std::wstring>(file.ReadString()) : std::nullopt;
    }
    CRefParams& params = project.m_params;
    // The string is in the file in every accepted version, so it is read even where its value is
    // then discarded.
    params.m_strPriceListName2 = file.ReadString();
    if (version <= 400)
        params.m_strPriceListName2.clear();
    params.m_nPriceList = file.ReadInt();
    // An unknown price list falls back to 0 instead of rejecting the file.
    if (params.m_nPriceList < 0 || params.m_nPriceList >= kRefPriceLists)
        params.m_nPriceList = 0;
    params.m_strPriceListName = file.ReadString();
    project.m_strPriceListName = params.m_strPriceListName;
    params.m_nCompMO = file.ReadInt();
    const int rows = CoefRows(version);
    for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r)
        for (std::size_t c = 0; c < kCoefColumns; ++c)
            params.m_dKindCoef[r][c] = file.ReadDouble();
    // Kinds 7 and 8 get their coefficient from column 1 of rows 5 and 4 when it is positive,
    // otherwise from column 0. With 0 in (5,1) and 1.2 in (5,0), kind 7 gets 1.2.
    params.m_dKindCoef[7][0] = params.m_dKindCoef[5][1] > 0 ? params.m_dKindCoef[5][1] : params.m_dKindCoef[5][0];
    params.m_dKindCoef[8][0] = params.m_dKindCoef[4][1] > 0 ? params.m_dKindCoef[4][1] : params.m_dKindCoef[4][0];
    file.ReadInt(); // the references setting comes from the settings
    project.m_nFullPriceList = file.ReadInt();
    // A negative count is taken as no lines, and one above 100 as 100.
    const int count = std::clamp(file.ReadInt(), 0, 100);
    project.m_lines.assign(static_cast<std::size_t>(count), CRefLine());
    for (int i = count - 1; i >= 0; --i)
        file.ReadLine(project.m_lines[static_cast<std::size_t>(i)], version);
}

void CRefFile::ReadLine(CRefLine& line, int version)
{
    line.Assign(nullptr);
    line.m_strLabel = ReadString();
    if (version >= 451)
        line.m_strRemark = ReadString();
    line.m_nFamily = ReadInt();
    line.m_nKind = ReadInt();
    // The kind is checked early because the conversions further down depend on it.
    if (line.m_nFamily < 0 || line.m_nFamily > 3 || !IsRefKind(line.m_nKind))
        BadFormat();
    line.m_nRating = ReadInt();
    const int conductors = ReadInt();
    line.m_nConductors = conductors & 0xFFFF;
    line.m_bSplit = conductors >> 16;
    line.m_nArrangement = ReadInt();
    // For these two kinds arrangement 1 becomes 0 and 3 becomes 2, in every version.
    if ((line.m_nKind == kRefKindJBA || line.m_nKind == kRefKindJBB) &&
        (line.m_nArrangement == 1 || line.m_nArrangement == 3))
        --line.m_nArrangement;
    line.m_nSpacing = ReadInt();
    line.m_nLength = ReadInt();
    line.m_nCount = ReadInt();
    line.m_nNumber = ReadInt();
    line.m_nVariant = ReadInt();
    ReadSections(line, version);

    auto& counters = line.m_aCounters;
    for (int i = 0; i < kFileCounters; ++i) {
        // The value is read even when the line has no place for it, which keeps the position right
        // for the slots.
        const int value = ReadInt();
        if (i < CRefLine::kCounters)
            counters[static_cast<std::size_t>(i)] = value;
    }
    // Up to version 451 this kind kept in counter 10 what now belongs in counter 12.
    if (line.m_nKind == kRefKindJBB && version <= 451) {
        counters[12] = counters[10];
        counters[10] = 0;
    }
    // Up to version 520 a JDP line's counters 3 and 4 belong in 5 and 8; the old places are
    // cleared so nothing counts twice.
    if (line.m_nKind == kRefKindJDP && version <= 520) {
        counters[5] = counters[3];
        counters[8] = counters[4];
        counters[3] = counters[4] = 0;
    }

    const int slots = version > kVersion ? CRefLine::kSlots : 100;
    for (int i = 0; i < slots; ++i) {
        // Before 451 the quantity took 10 bits, with 6 more bits directly above it. Those move up
        // to bit 16: 0x0C05 becomes 0x30005.
        int word = ReadInt();
        if (version < 451)
            word = (word & 0x3FF) | (((word >> 10) & 0x3F) << 16);
        line.m_aSlots[static_cast<std::size_t>(i)] = word & kSlotMask;
    }
    // Before 520 the quantities covered all m_nCount pieces, so they are divided down to one: 12
    // for a count of 3 becomes 4, and the slot word 0x3000C becomes 0x30004. Remainders are
    // dropped. This must follow the slot conversion above, since the mask expects the new layout.
    if (version < 520 && line.m_nCount > 1) {
        for (int& counter : counters)
            if (counter > 0)
                counter /= line.m_nCount;
        for (int& word : line.m_aSlots)
            if (word != 0)
                word = (word & ~kSlotCountMask) | ((word & kSlotCountMask) / line.m_nCount);
    }
    ReadItems(line, version);
}

void CRefFile::ReadSections(CRefLine& line, int version)
{
    const bool full = version >= 460;
    const std::size_t fields = full ? kSectionFields : kOldSectionFields;
    // A section takes 40 bytes in the full layout and 20 in the old one.
    const int count = ReadCount(4 * fields);
    if (count > CRefLine::kMaxSections)
        BadFormat();
    line.m_sections.assign(static_cast<std::size_t>(count), CRefSection());
    for (auto section = line.m_sections.rbegin(); section != line.m_sections.rend(); ++section) {
        // The old layout fills only fields 0, 2, 5, 6 and 7, so the others keep these defaults: 1
        // in field 3, 2 in field 4 and 0 elsewhere.
        if (!full)
            section->m_n = {0, 0, 0, 1, 2, 0, 0, 0, 0, 0};
        for (std::size_t f = 0; f < fields; ++f)
            section->m_n[static_cast<std::size_t>(kSectionOrder[f])] = ReadInt();
    }
}

void CRefFile::ReadItems(CRefLine& line, int version)
{
    const std::size_t terminator = m_bWideStrings ? 2 : 1;
    // The smallest item is two empty strings and four integers: 20 bytes with wide strings, 18
    // without.
    const int count = ReadCount(2 * terminator + 16);
    for (int i = 0; i < count; ++i) {
        CRefItem item;
        item.m_strRef = ReadString();
        item.m_strText = ReadString();
        // Prices before 452 are scaled by 100, so 1250 becomes 125000. The product is formed in 64
        // bits and then clamped, so a large price cannot wrap round.
        item.m_nPrice = ReadInt();
        if (version < 452)
            item.m_nPrice = ClampToInt32(static_cast<std::int64_t>(item.m_nPrice) * 100);
        item.m_nQty = ReadInt();
        item.m_nTime = ReadInt();
        item.m_nKind = ReadInt();
        line.MergeItem(item);
    }
}
