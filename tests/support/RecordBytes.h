#pragma once
// Hand-built record bytes for byte-exact archive tests: little-endian
// numbers, archive strings, points, and the records of the ".run" file put
// together field by field from their tables (properties, fonts, boxes,
// elements, grids and labels), independent of the program's writers.

#include "support/ArchiveBytes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qlm::test {

inline std::string Byte(int v) { return std::string(1, static_cast<char>(v & 0xFF)); }

inline std::string Le16(int v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

inline std::string Le32(std::int64_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

inline std::string Float(float value)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &value, 4);
    return out;
}

// A short archive string as written: 0xFF, the mark 0xFFFE, a one-byte
// length, then the ASCII characters as UTF-16LE.
inline std::string ShortString(const std::string& ascii)
{
    std::string out = "\xFF\xFE\xFF";
    out.push_back(static_cast<char>(ascii.size()));
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// Any archive string as written: the wide mark, then the length in one byte
// (below 255), or 0xFF and 16 bits (below 0xFFFE), or 0xFF, 0xFFFF and 32
// bits; then the characters as UTF-16LE (characters of the basic plane).
inline std::string Text(const std::wstring& text)
{
    std::string out = "\xFF\xFE\xFF";
    const std::size_t n = text.size();
    if (n < 255)
        out += Byte(static_cast<int>(n));
    else if (n < 0xFFFE)
        out += Byte(0xFF) + Le16(static_cast<int>(n));
    else
        out += Byte(0xFF) + Le16(0xFFFF) + Le32(static_cast<std::int64_t>(n));
    for (wchar_t c : text)
        out += Le16(static_cast<int>(c));
    return out;
}

// A point record: x, y and z as 32-bit integers truncated toward zero.
inline std::string Point(double x, double y, double z)
{
    return Le32(static_cast<std::int64_t>(std::trunc(x))) + Le32(static_cast<std::int64_t>(std::trunc(y))) +
           Le32(static_cast<std::int64_t>(std::trunc(z)));
}

// A property record: a 16-bit count, then name and value of each pair.
inline std::string Props(const std::vector<std::pair<std::wstring, std::wstring>>& pairs)
{
    std::string out = Le16(static_cast<int>(pairs.size()));
    for (const auto& [name, value] : pairs)
        out += Text(name) + Text(value);
    return out;
}

// A font record: five 32-bit numbers, eight bytes, then the face name in 32
// UTF-16 characters (wide form, 92 bytes) or 32 bytes (8-bit form, 60 bytes).
struct FontFields {
    std::int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    std::array<int, 8> bytes{}; // italic, underline, strike-out, character set, output, clip, quality, pitch
    std::string face;           // ASCII
};

inline std::string FontRecord(const FontFields& f, bool wide = true)
{
    std::string out = Le32(f.height) + Le32(f.width) + Le32(f.escapement) + Le32(f.orientation) + Le32(f.weight);
    for (int b : f.bytes)
        out += Byte(b);
    for (std::size_t i = 0; i < 32; ++i) {
        const char c = i < f.face.size() ? f.face[i] : '\0';
        out += wide ? Le16(static_cast<unsigned char>(c)) : Byte(c);
    }
    return out;
}

// A box record (244 bytes) of a box with the unit axes: per corner the
// corner point and its projected x and y (by `project`), 56 zero bytes, the
// style, the centre and the length, width and height. Corner i lies on the
// +width side when bit 1 of i is set, on the -height side with bit 0, on
// the -length side with bit 2; width runs along x, height along y, length
// along z.
using Projector = std::function<std::pair<std::int32_t, std::int32_t>(double, double, double)>;

inline std::string BoxRecord(double cx, double cy, double cz, int length, int width, int height, std::uint32_t style,
                             const Projector& project)
{
    std::string out;
    for (int i = 0; i < 8; ++i) {
        const double x = cx + ((i & 2) ? 1 : -1) * width * 0.5;
        const double y = cy + ((i & 1) ? -1 : 1) * height * 0.5;
        const double z = cz + ((i & 4) ? -1 : 1) * length * 0.5;
        const auto [px, py] = project(x, y, z);
        out += Point(x, y, z) + Le32(px) + Le32(py);
    }
    out += std::string(56, '\0');
    out += Le32(style) + Point(cx, cy, cz) + Le32(length) + Le32(width) + Le32(height);
    return out;
}

// The element record, field by field. Children are the nested records of
// the elements at each port (empty: no child there).
struct ElementFields {
    std::string props = Props({});
    int type = 1;
    std::uint32_t code = 0;
    std::uint32_t base = 0;
    std::wstring ref = L"Void";
    int placed = 0;
    int modified = 0;
    int inBom = 1;
    std::wstring comment;
    std::int32_t length = 0, drawn = 0, size = 0;
    std::wstring rating;
    std::array<double, 3> pos{};
    int entry = 1;
    int orientation = 16;
    std::array<std::int32_t, 3> section{}, sectionOut{};
    std::array<std::string, 8> boxes{}; // box records of slots 0 to 7
    std::optional<std::array<std::int32_t, 6>> upstream;
    std::array<int, 6> portOpen{1, 1, 1, 1, 1, 1};
    std::array<std::string, 6> children{};
    int current = 0;
    std::string labels = Le32(0);
};

inline std::string ElementRecord(const ElementFields& e)
{
    std::string out = e.props + Le16(e.type) + Le32(e.code) + Le32(e.base) + Text(e.ref) + Byte(e.placed) +
                      Byte(e.modified) + Byte(e.inBom) + Text(e.comment) + Le32(e.length) + Le32(e.drawn) +
                      Le32(e.size) + Text(e.rating) + Point(e.pos[0], e.pos[1], e.pos[2]) + Le16(e.entry) +
                      Le16(e.orientation);
    for (std::int32_t v : e.section)
        out += Le32(v);
    for (std::int32_t v : e.sectionOut)
        out += Le32(v);
    for (const std::string& box : e.boxes)
        out += box.empty() ? Byte(0) : Byte(1) + box;
    if (e.upstream)
        for (std::int32_t v : *e.upstream)
            out += Le32(v);
    for (std::size_t p = 0; p < 6; ++p)
        out += Byte(e.portOpen[p]) + (e.children[p].empty() ? Byte(0) : Byte(1) + e.children[p]);
    return out + Byte(e.current) + e.labels;
}

// The grid record of a run's bill of materials.
struct GridColumnFields {
    std::wstring title;
    int number = 0, kind = 20, align = 0, autoSize = 1, sheet = 0, csv = 0, exportWidth = 100, width = 64;
};

struct GridCellFields {
    bool present = true;
    bool text = true;
    std::optional<std::uint32_t> colour;
    std::string font; // a font record, empty when the cell has no font of its own
};

inline std::string GridColumnRecord(const GridColumnFields& c)
{
    return Text(c.title) + Le16(c.number) + Le16(c.kind) + Le16(c.align) + Byte(c.autoSize) + Byte(c.sheet) +
           Byte(c.csv) + Le16(c.exportWidth) + Le16(c.width);
}

inline std::string GridCellRecord(const GridCellFields& c)
{
    if (!c.present)
        return Byte(0);
    if (!c.text)
        return Byte(1) + Byte(0);
    std::string out = Byte(1) + Byte(1);
    out += c.colour ? Byte(1) + Le32(*c.colour) : Byte(0);
    out += c.font.empty() ? Byte(0) : Byte(1) + c.font;
    return out;
}

// A row record: its text, height, auto-size flag and one cell per column.
inline std::string GridRowRecord(const std::wstring& text, int height, int autoSize,
                                 const std::vector<GridCellFields>& cells)
{
    std::string out = Text(text) + Le16(height) + Byte(autoSize);
    for (const GridCellFields& cell : cells)
        out += GridCellRecord(cell);
    return out;
}

// The label record: kind, flags, text, offsets and the position (absent
// before version 512).
inline std::string LabelRecord(int kind, std::uint32_t flags, const std::wstring& text, std::int32_t x, std::int32_t y,
                               const std::string& position)
{
    return Le32(kind) + Le32(flags) + Text(text) + Le32(x) + Le32(y) + position;
}

// The part of the extended label record after the label record: opaque
// word, font text, text and background colours.
inline std::string LabelExTail(std::uint32_t opaque, const std::wstring& font, std::uint32_t text, std::uint32_t back)
{
    return Le32(opaque) + Text(font) + Le32(text) + Le32(back);
}

// The ends of a distance label: box selectors and point codes, the third
// anchor, then run position and element number of each end.
inline std::string DistanceTail(const std::array<std::int32_t, 4>& selectorsAndPoints, const std::string& anchor,
                                const std::array<std::int32_t, 4>& runsAndNumbers)
{
    std::string out;
    for (std::int32_t v : selectorsAndPoints)
        out += Le32(v);
    out += anchor;
    for (std::int32_t v : runsAndNumbers)
        out += Le32(v);
    return out;
}

} // namespace qlm::test
