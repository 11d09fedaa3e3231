#pragma once
// The bytes of a DXF file (ASCII, 8-bit text in the program's ANSI code page,
// CR LF line ends) for a recorded drawing: the header section, the tables
// (viewport when a frame was set, layers, text styles) and the entities,
// then EOF. Line breaks inside texts become blanks; characters the code page
// cannot hold become '?'.

#include <string>
#include <string_view>

struct CDxfDrawing;

class CDxfWriter {
public:
    static std::string Write(const CDxfDrawing& drawing);

private:
    explicit CDxfWriter(const CDxfDrawing& drawing) : m_drawing(drawing) {}

    void WriteViewport();
    void WriteLayers();
    void WriteStyles();
    void WriteEntities();
    void Line(std::string_view text);
    void Group(int code, long long value);
    void Group(int code, std::string_view value);
    void Group(int code, const std::wstring& value);

    const CDxfDrawing& m_drawing;
    std::string m_out;
};
