/*
 * Copies a PNG out of the program's resources and decodes it with wx, answering a failure with an
 * invalid image.
 */
#include "platform/wx/WxResourceImage.h"

#include "platform/resources/CResourceRegistry.h"

#include <wx/mstream.h>

namespace qlm {

wxImage LoadResourceImage(ResourceType type, UINT id)
{
    // Ids are 16-bit: without the upper check the cast would turn 0x10001 into 1, another
    // resource.
    if (id == 0 || id > 0xFFFF)
        return wxImage();
    const auto bytes = CResourceRegistry::Program().CopyImage(type, CNameOrOrdinal(static_cast<std::uint16_t>(id)));
    if (!bytes)
        return wxImage();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler());
    wxMemoryInputStream stream(bytes->data(), bytes->size());
    wxImage picture;
    if (!picture.LoadFile(stream, wxBITMAP_TYPE_PNG))
        return wxImage();
    return picture;
}

} // namespace qlm
