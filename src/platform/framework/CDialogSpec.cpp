/*
 * Converts a dialog template into the CDialogSpec that windows are built from. ParseDialogSpec
 * only puts the parsing of an image in front of MakeDialogSpec, so both ways share one conversion.
 */
#include "platform/framework/CDialogSpec.h"

#include "platform/framework/ControlKind.h"
#include "platform/resources/CDialogTemplate.h"

namespace {

// Templates store position and size, CRect stores edges: 10, 20, 50, 14 becomes left 10, top 20,
// right 60, bottom 34.
CRect DialogUnits(int x, int y, int cx, int cy)
{
    return CRect(x, y, x + cx, y + cy);
}

} // namespace

CDialogSpec MakeDialogSpec(const CDialogTemplate& t)
{
    CDialogSpec spec;
    spec.style = t.style;
    spec.exStyle = t.exStyle;
    spec.rect = DialogUnits(t.x, t.y, t.cx, t.cy);
    spec.caption = t.caption;
    // Without a font the face stays empty and the size keeps its default of 8.
    if (t.HasFont()) {
        spec.fontFace = t.faceName;
        spec.fontPointSize = t.pointSize;
    }
    for (const CDialogItemTemplate& i : t.items) {
        CDialogItemSpec item;
        item.className = i.windowClass.IsOrdinal() ? PredefinedControlClass(i.windowClass.Ordinal()) : i.windowClass.Text();
        // Only one of the two is filled, so a textOrdinal of 0 goes with a textual item.
        if (i.text.IsOrdinal())
            item.textOrdinal = i.text.Ordinal();
        else
            item.text = i.text.Text();
        item.id = i.id;
        item.style = i.style;
        item.exStyle = i.exStyle;
        item.rect = DialogUnits(i.x, i.y, i.cx, i.cy);
        spec.items.push_back(std::move(item));
    }
    return spec;
}

std::optional<CDialogSpec> ParseDialogSpec(std::span<const std::uint8_t> image)
{
    const std::optional<CDialogTemplate> parsed = CDialogTemplate::Parse(image);
    if (!parsed)
        return std::nullopt;
    return MakeDialogSpec(*parsed);
}
