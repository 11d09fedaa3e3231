/*
 * Converts a linear project to and from its binary file. Write produces the current version, while
 * Read accepts version 300 up to the current one and branches on the version where the layouts
 * differ. The fields carry no names, so both sides must handle them in the same order; end tags
 * close the variable parts and let the reader step over extra values. CWriter and CReader fix the
 * byte layout, low byte first, and the reader throws CLinFileError when the bytes run out.
 */
#include "pricing/linear/CLinearFileCodec.h"

#include "platform/base/CodePage.h"
#include "platform/base/Utf16.h"
#include "pricing/linear/LinearNumbers.h"

#include <cstdint>
#include <cstring>

const std::array<const wchar_t*, kLinPropertyCount> kLinPropertyNames = {
    L"NumAff",    L"Creator", L"Name",     L"CreationDate", L"ModificationDate", L"Comment",
    L"DevisDate", L"Delai",   L"Commande", L"Livraison",    L"Client",           L"Societe",
    L"Adresse",   L"CodePostal", L"Ville", L"Telephone",    L"Fax"};

namespace {

// Stands where a slot number could stand, so it must stay outside 0 to kSlotCount - 1.
constexpr int kSlotListEnd = 10564;
constexpr int kBlockEnd = -458;
constexpr int kFileEnd = -456;
// Compared exactly, which works because the same constant is written and its bits are kept
// unchanged.
constexpr double kParamsEnd = -456.456;
// Counted without the closing zero; the writer cuts to this length and the reader rejects longer
// strings.
constexpr std::size_t kMaxStringUnits = 511;
constexpr int kSlotCount = kLinearSlots;
constexpr int kMaxLines = 100;

// Properties that files of version 400 and less do not have.
bool IsLaterProperty(std::size_t index) { return index >= 7 && index <= 9; }

class CWriter {
public:
    void Int(int value)
    {
        // Unsigned, so that the shifts are plain bit moves for negative values too: -458 is stored
        // as 36 FE FF FF.
        const auto u = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    void Double(double value)
    {
        std::uint64_t u = 0;
        std::memcpy(&u, &value, sizeof u);
        for (int i = 0; i < 8; ++i)
            m_bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    void String(std::wstring_view text)
    {
        m_bytes += qlm::EncodeUtf16LE(qlm::LeftUtf16(text, kMaxStringUnits));
        m_bytes.append(2, '\0');
    }
    void Raw(std::string_view bytes) { m_bytes.append(bytes); }
    // Moves the buffer out, so it must be the last call on a writer.
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

class CReader {
public:
    explicit CReader(std::string_view bytes) : m_bytes(bytes) {}

    bool m_bUnicode = false;

    std::string_view Bytes(std::size_t n)
    {
        // m_pos never passes the end, so the subtraction cannot wrap, and no sum with n can
        // overflow.
        if (m_bytes.size() - m_pos < n)
            throw CLinFileError{};
        const std::string_view part = m_bytes.substr(m_pos, n);
        m_pos += n;
        return part;
    }
    int Int()
    {
        const std::string_view b = Bytes(4);
        std::uint32_t u = 0;
        // Starts from the high byte because the low one is stored first. The cast to unsigned char
        // keeps a byte above 127 from spreading its sign into the upper bits.
        for (int i = 3; i >= 0; --i)
            u = (u << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
        return static_cast<int>(u);
    }
    double Double()
    {
        const std::string_view b = Bytes(8);
        std::uint64_t u = 0;
        for (int i = 7; i >= 0; --i)
            u = (u << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
        double value = 0;
        std::memcpy(&value, &u, sizeof value);
        return value;
    }
    std::wstring String()
    {
        const std::size_t unit = m_bUnicode ? 2 : 1;
        // Steps by whole units, because two adjacent zero bytes may belong to different
        // characters: 41 00 00 01 holds no closing zero. The limit allows the longest text plus
        // its end.
        for (std::size_t n = 0; n <= kMaxStringUnits; ++n) {
            const std::size_t at = m_pos + n * unit;
            if (m_bytes.size() < at + unit)
                throw CLinFileError{};
            const bool zero = m_bUnicode ? (m_bytes[at] == '\0' && m_bytes[at + 1] == '\0') : m_bytes[at] == '\0';
            if (!zero)
                continue;
            const std::string_view text = m_bytes.substr(m_pos, n * unit);
            // Moves past the closing zero as well, to the start of the next field.
            m_pos = at + unit;
            return m_bUnicode ? qlm::DecodeUtf16LE(text, false) : qlm::AnsiToWideText(text);
        }
        throw CLinFileError{};
    }
    // Skips ints up to and with the tag.
    void SkipTo(int tag)
    {
        // A tag that never comes ends in CLinFileError from Int, so the loop cannot run forever.
        while (Int() != tag) {
        }
    }
    void SkipToDouble(double tag)
    {
        while (Double() != tag) {
        }
    }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

void WriteLine(CWriter& out, const CLinearLine& line)
{
    out.String(line.m_strLabel);
    out.String(line.m_strRemark);
    out.Int(line.m_nFamily);
    out.Int(line.m_nRange);
    out.Int(line.m_nRating);
    out.Int(line.m_nConductors);
    out.Int(CLinearFileCodec::PackProtection(line.m_nIP, line.m_nOption));
    for (int s = 0; s < kSlotCount; ++s) {
        // Negative slots are left out, but a 0 is written; the value lists below leave out 0 as
        // well.
        if (line.m_aSlots[static_cast<std::size_t>(s)] < 0)
            continue;
        out.Int(s);
        out.Int(line.m_aSlots[static_cast<std::size_t>(s)]);
    }
    out.Int(kSlotListEnd);
    for (std::size_t c = 0; c < kLinearColumns; ++c) {
        for (int s = 0; s < kSlotCount; ++s) {
            const int value = line.m_aValues[c][static_cast<std::size_t>(s)];
            if (value <= 0)
                continue;
            out.Int(s);
            out.Int(value);
        }
        out.Int(kSlotListEnd);
        out.Int(line.m_aSurcharge[c]);
        // Totals are stored as 32-bit ints, so they are limited to that range first.
        out.Int(ClampToInt32(line.m_aTotals[c]));
        out.Int(kBlockEnd);
    }
    // A second tag after the one of the last column closes the line itself; ReadLine expects both.
    out.Int(kBlockEnd);
}

// Slot pairs up to the end tag; pairs outside the slots are skipped.
template <typename Store> void ReadSlotPairs(CReader& in, Store store)
{
    for (;;) {
        const int slot = in.Int();
        // The end tag has no value after it, so it must be tested before the second int is read.
        if (slot == kSlotListEnd)
            return;
        const int value = in.Int();
        if (slot >= 0 && slot < kSlotCount)
            store(static_cast<std::size_t>(slot), value);
    }
}

void ReadLine(CReader& in, int version, CLinearLine& line)
{
    // Comes before any field, because slots and values that the file leaves out keep what this
    // call sets.
    line.Assign(nullptr);
    line.m_strLabel = in.String();
    if (version >= 451)
        line.m_strRemark = in.String();
    line.m_nFamily = in.Int();
    line.m_nRange = in.Int();
    line.m_nRating = in.Int();
    line.m_nConductors = in.Int();
    CLinearFileCodec::UnpackProtection(in.Int(), line.m_nIP, line.m_nOption);
    ReadSlotPairs(in, [&line](std::size_t s, int value) { line.m_aSlots[s] = value; });
    if (line.m_aSlots[CLinearLine::kSlotPacked] < 0)
        line.m_aSlots[CLinearLine::kSlotPacked] = 0;
    for (std::size_t c = 0; c < kLinearColumns; ++c) {
        // Version 300 kept the amounts of columns 2 and 3 in hundredths.
        const int divisor = version == 300 && (c == 1 || c == 2) ? 100 : 1;
        ReadSlotPairs(in, [&line, c, divisor](std::size_t s, int value) { line.m_aValues[c][s] = value / divisor; });
        line.m_aSurcharge[c] = in.Int() / divisor;
        line.m_aTotals[c] = in.Int() / divisor;
        in.SkipTo(kBlockEnd);
    }
    in.SkipTo(kBlockEnd);
}

} // namespace

int CLinearFileCodec::PackProtection(int ip, int option)
{
    // IP and option share one int: without the option the IP is stored as it is, with it ten times
    // as large. IP 54 with the option becomes 540, which UnpackProtection splits back into 54 and
    // 1.
    if (option == 0)
        return ip;
    return static_cast<int>(ClampToInt32(static_cast<std::int64_t>(ip) * 10));
}

void CLinearFileCodec::UnpackProtection(int value, int& ip, int& option)
{
    // The codes 19 and 18 stand for 54 and 52. They are replaced first, so that 19 also gets the
    // option below.
    if (value == 19)
        value = 54;
    else if (value == 18)
        value = 52;
    if (value > 100) {
        option = 1;
        ip = value / 10;
        return;
    }
    // A bare 54 means that the option is set; any other value up to 100 means that it is not.
    option = value == 54 ? 1 : 0;
    ip = value;
}

std::string CLinearFileCodec::Write(const CLinearProject& project, const std::wstring& priceListName)
{
    CWriter out;
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end.
    out.Raw(std::string_view("\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 13));
    out.Int(kLinFileVersion);
    out.Int(1);
    for (const std::wstring& value : project.props)
        out.String(value);
    const CLinearParams& p = project.params;
    out.String(p.m_strPriceListName2);
    // This field holds only lists 0 to 3. A higher index is written as 0 here and in full after
    // the five zeros below.
    out.Int(p.m_nPriceList <= 3 ? p.m_nPriceList : 0);
    out.String(priceListName);
    for (std::size_t i = 0; i < 4; ++i)
        out.Double(p.m_dCoef[i]);
    for (std::size_t i = 0; i < 4; ++i)
        out.Double(p.m_dConv[i]);
    for (const auto& row : p.m_dRangeCoef)
        out.Double(row[0]);
    // Keeps the place of twelve doubles that Read takes in and drops.
    for (int i = 0; i < 12; ++i)
        out.Double(0.0);
    out.Double(p.m_dServices);
    for (int shown : project.familyShown)
        out.Int(shown);
    for (int i = 0; i < 5; ++i)
        out.Int(0);
    out.Int(p.m_nPriceList);
    for (std::size_t i = 4; i < kLinearPriceLists; ++i)
        out.Double(p.m_dCoef[i]);
    out.Double(kParamsEnd);
    const int count = static_cast<int>(std::min<std::size_t>(project.lines.size(), kMaxLines));
    out.Int(count);
    // Lines are stored last first; Read fills its list from the end, which restores the order.
    for (int i = count - 1; i >= 0; --i)
        WriteLine(out, project.lines[static_cast<std::size_t>(i)]);
    out.Int(kFileEnd);
    return out.Take();
}

CLinearProject CLinearFileCodec::Read(std::string_view bytes, const ReadContext& context)
{
    CReader in(bytes);
    const std::string_view header = in.Bytes(13);
    if (header[0] != '\x05' || header[1] != '\0')
        throw CLinFileError{};
    CLinearProject project;
    project.version = in.Int();
    const int version = project.version;
    if (version < 300 || version > kLinFileVersion)
        throw CLinFileError{};
    // The marker exists only in the current version. The order of the test matters: for older
    // files Int is not called, so no bytes are used up.
    in.m_bUnicode = version == kLinFileVersion && in.Int() == 1;
    project.unicode = in.m_bUnicode;
    for (std::size_t i = 0; i < project.props.size(); ++i)
        if (version > 400 || !IsLaterProperty(i))
            project.props[i] = in.String();

    CLinearParams& p = project.params;
    // Starts from the caller's parameters, so whatever the file does not give, such as
    // coefficients from list 4 on, keeps its value from there.
    p = context.params;
    // Read for every version to stay in step with the bytes, then cleared for version 400 and
    // less.
    p.m_strPriceListName2 = in.String();
    if (version <= 400)
        p.m_strPriceListName2.clear();
    p.m_nPriceList = in.Int();
    if (p.m_nPriceList < 0 || p.m_nPriceList >= kLinearPriceLists)
        p.m_nPriceList = 0;
    p.m_strPriceListName = in.String();
    for (std::size_t i = 0; i < 4; ++i)
        p.m_dCoef[i] = in.Double();
    for (std::size_t i = 0; i < 4; ++i)
        p.m_dConv[i] = in.Double();
    // The file has only four conversion values; the later lists take over the fourth.
    for (std::size_t i = 4; i < kLinearPriceLists; ++i)
        p.m_dConv[i] = p.m_dConv[3];
    for (auto& row : p.m_dRangeCoef)
        row[0] = in.Double();
    for (int i = 0; i < 12; ++i)
        in.Double();
    p.m_dServices = in.Double();
    for (std::size_t k = 0; k < 4; ++k) {
        const int shown = in.Int();
        // The flag is read even when the family is not available, so that the next field starts at
        // the right place.
        project.familyShown[k] = context.familyAvailable[k] ? shown : 0;
    }
    for (int i = 0; i < 5; ++i)
        in.Int();
    // A full index counts when its list has a name here, or when the file
    // says the list had none when it was saved (then it was chosen without
    // one, and the next save writes the file as it was).
    const int full = in.Int();
    // The callback counts lists from 1, so index 6 asks for list 7. Without a callback no list
    // counts as named.
    const bool named = context.priceListNamed && context.priceListNamed(full + 1);
    // An index below 4 changes nothing here, as the earlier field already gave it.
    if (full >= 4 && full < kLinearPriceLists && (named || p.m_strPriceListName.empty()))
        p.m_nPriceList = full;
    const double first = in.Double();
    // If the tag comes at once, the file has no further coefficients. Otherwise this double is
    // already the one of list 4, and the loop goes on from 5.
    if (first != kParamsEnd) {
        p.m_dCoef[4] = first;
        for (std::size_t i = 5; i < kLinearPriceLists; ++i)
            p.m_dCoef[i] = in.Double();
        // Passes over coefficients beyond kLinearPriceLists.
        in.SkipToDouble(kParamsEnd);
    }

    int count = in.Int();
    if (count < 0)
        count = 0;
    // At most kMaxLines lines are read; with a count of 120 the first 100 in the file are kept and
    // the rest is passed over up to the end tag.
    const int kept = std::min(count, kMaxLines);
    project.lines.resize(static_cast<std::size_t>(kept));
    for (int i = kept - 1; i >= 0; --i)
        ReadLine(in, version, project.lines[static_cast<std::size_t>(i)]);
    in.SkipTo(kFileEnd);
    return project;
}
