/*
 * Turns a recorded drawing into the text of a DXF file, built in memory as pairs of lines: a group
 * code, then its value. Write fixes the order of the sections and leaves out tables and entities
 * for which there is no data. The steps share the output string and read the drawing without
 * changing it. They rely on the styles standing first in the entity array, because a style's index
 * there yields the name by which texts refer to it.
 */
#include "bom/CDxfWriter.h"

#include "bom/DxfDrawing.h"
#include "platform/base/CodePage.h"
#include "platform/base/NumberText.h"

#include <cstdint>

namespace {

// A text on one line: CR LF, CR and LF each become one blank.
std::wstring OnOneDxfLine(const std::wstring& text)
{
    std::wstring line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        line += (c == L'\r' || c == L'\n') ? L' ' : c;
    }
    return line;
}

// A layer name as a table entry may hold it: the characters DXF reserves
// become '_'.
std::wstring LayerName(const std::wstring& name)
{
    std::wstring clean = OnOneDxfLine(name);
    // The table and the entities both pass their layer names through here, so an entity's
    // reference matches its table entry.
    for (wchar_t& c : clean)
        if (c < L' ' || std::wstring_view(L"<>/\\\":;?*|=`").find(c) != std::wstring_view::npos)
            c = L'_';
    return clean;
}

} // namespace

int CDxfDrawing::StyleCount() const
{
    // Counts the unbroken run at the front and stops at the first other entity, so it is right
    // only while styles are kept ahead of lines and texts.
    int count = 0;
    while (count < static_cast<int>(m_entities.size()) && m_entities[count].m_nKind == CDxfEntity::kindStyle)
        ++count;
    return count;
}

const std::wstring& CDxfDrawing::TextOf(const CDxfEntity& entity) const
{
    // Static, because the function returns a reference that must outlive the call when the index
    // is out of range.
    static const std::wstring none;
    return entity.m_nText >= 0 && entity.m_nText < static_cast<int>(m_texts.size()) ? m_texts[entity.m_nText] : none;
}

std::string CDxfWriter::Write(const CDxfDrawing& drawing)
{
    CDxfWriter writer(drawing);
    writer.Line("0");
    writer.Line("SECTION");
    writer.Group(2, "HEADER");
    writer.Group(0, "ENDSEC");
    writer.Group(0, "SECTION");
    writer.Group(2, "TABLES");
    if (drawing.m_bFrameSet)
        writer.WriteViewport();
    // The recorder's first layer is "0", which WriteLayers does not list, so a table is worth
    // writing only from two layers on.
    if (drawing.m_layers.size() >= 2)
        writer.WriteLayers();
    if (drawing.StyleCount() > 0)
        writer.WriteStyles();
    writer.Group(0, "ENDSEC");
    if (drawing.StyleCount() < static_cast<int>(drawing.m_entities.size()))
        writer.WriteEntities();
    writer.Group(0, "EOF");
    // The result is a member of a local object, which a plain return would copy.
    return std::move(writer.m_out);
}

void CDxfWriter::WriteViewport()
{
    const auto& f = m_drawing.m_frame;
    Group(0, "TABLE");
    Group(2, "VPORT");
    Group(70, 1);
    Group(0, "VPORT");
    Group(2, "*ACTIVE");
    Group(70, 0);
    Group(10, 0);
    Group(20, 0);
    Group(11, 1);
    Group(21, 1);
    // The view is centred on the frame: corners from -1 to 9988 and from -1 to 7488 give 4993 and
    // 3743.
    Group(12, (std::int64_t{f[0].x} + f[1].x) / 2);
    Group(22, (std::int64_t{f[0].y} + f[2].y) / 2);
    for (const auto& [code, value] : {std::pair{13, 0}, {23, 0}, {14, 1}, {24, 1}, {15, 0}, {25, 0}, {16, 0},
                                      {26, 0}, {36, 1}, {17, 0}, {27, 0}, {37, 0}})
        Group(code, value);
    const std::int64_t h = std::int64_t{f[0].y} - f[2].y;
    const std::int64_t w = std::int64_t{f[1].x} - f[0].x;
    // The view is 5 percent higher than the frame, to leave a margin: a height of 7489 gives 7863.
    Group(40, 21 * h / 20);
    // Width over height; a frame without height gives 0 instead of a division by zero.
    Group(41, qlm::WideToAnsiText(qlm::FormatFixed(h != 0 ? static_cast<double>(w) / static_cast<double>(h) : 0.0)));
    for (const auto& [code, value] : {std::pair{42, 50}, {43, 0}, {44, 0}, {50, 0}, {51, 0}, {71, 0}, {72, 100},
                                      {73, 1}, {74, 0}, {75, 0}, {76, 0}, {77, 0}, {78, 0}})
        Group(code, value);
    Group(0, "ENDTAB");
}

void CDxfWriter::WriteLayers()
{
    Group(0, "TABLE");
    Group(2, "LAYER");
    // This counts all layers, including "0" and unused ones, so it can exceed the number of
    // entries that follow. DXF takes it as a maximum.
    Group(70, static_cast<long long>(m_drawing.m_layers.size()));
    // Starts at 1 because layer "0" exists in DXF without being declared.
    for (std::size_t i = 1; i < m_drawing.m_layers.size(); ++i) {
        const CDxfLayer& layer = m_drawing.m_layers[i];
        if (layer.m_nUses == 0)
            continue;
        Group(0, "LAYER");
        Group(2, LayerName(layer.m_strName));
        Group(70, 0);
        Group(62, layer.m_nColour);
        Group(6, "Continuous");
    }
    Group(0, "ENDTAB");
}

void CDxfWriter::WriteStyles()
{
    const int styles = m_drawing.StyleCount();
    Group(0, "TABLE");
    Group(2, "STYLE");
    Group(70, styles);
    for (int i = 0; i < styles; ++i) {
        const CDxfEntity& style = m_drawing.m_entities[i];
        Group(0, "STYLE");
        // Names count from 1, so the style at index 0 is TEXT1; WriteEntities must build the same
        // name.
        Group(2, "TEXT" + std::to_string(i + 1));
        Group(70, 0);
        Group(40, style.b);
        Group(41, 1);
        Group(50, 0);
        Group(71, 0);
        Group(42, style.b);
        Group(3, m_drawing.TextOf(style));
        Group(4, "");
    }
    Group(0, "ENDTAB");
}

void CDxfWriter::WriteEntities()
{
    Group(0, "SECTION");
    Group(2, "ENTITIES");
    const auto& entities = m_drawing.m_entities;
    // An index outside the layers falls back to layer "0".
    const auto layerName = [this](int index) {
        const auto& layers = m_drawing.m_layers;
        return index >= 0 && index < static_cast<int>(layers.size()) ? LayerName(layers[index].m_strName)
                                                                       : std::wstring(L"0");
    };
    for (std::size_t i = static_cast<std::size_t>(m_drawing.StyleCount()); i < entities.size(); ++i) {
        const CDxfEntity& entity = entities[i];
        if (entity.m_nKind == CDxfEntity::kindLine) {
            Group(0, "LINE");
            Group(8, layerName(entity.e));
            Group(10, entity.a);
            Group(20, entity.b);
            Group(30, 0);
            Group(11, entity.c);
            Group(21, entity.d);
            Group(31, 0);
        } else if (entity.m_nKind == CDxfEntity::kindText) {
            // m_nStyle indexes the entity array directly, which works because the styles stand at
            // its front.
            const CDxfEntity& style = entities[static_cast<std::size_t>(entity.m_nStyle)];
            // The box's lower edge is raised by the style's descent: b = 1000 and a descent of 50
            // put the baseline at 1050.
            const long long baseline = static_cast<long long>(entity.b) + style.a;
            Group(0, "TEXT");
            Group(8, layerName(entity.e));
            Group(10, entity.a);
            Group(20, baseline);
            Group(30, 0);
            Group(40, style.b);
            Group(1, m_drawing.TextOf(entity));
            // Justification 5 fits the text between two points on the baseline, the box's left end
            // in 10/20 and its right end in 11/21, so the recorded width holds even if the
            // reader's font runs wider or narrower.
            Group(72, 5);
            Group(73, 0);
            Group(11, entity.c);
            Group(21, baseline);
            Group(31, 0);
            Group(7, "TEXT" + std::to_string(entity.m_nStyle + 1));
        }
    }
    Group(0, "ENDSEC");
}

void CDxfWriter::Line(std::string_view text)
{
    m_out += text;
    m_out += "\r\n";
}

void CDxfWriter::Group(int code, long long value)
{
    Line(std::to_string(code));
    Line(std::to_string(value));
}

void CDxfWriter::Group(int code, std::string_view value)
{
    Line(std::to_string(code));
    Line(value);
}

void CDxfWriter::Group(int code, const std::wstring& value)
{
    Line(std::to_string(code));
    // A line break inside a value would end it early and make the reader take the rest as a group
    // code, so breaks become blanks before the conversion.
    Line(qlm::WideToAnsiText(OnOneDxfLine(value)));
}
