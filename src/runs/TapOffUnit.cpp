/*
 * Gives general CDev fields their meaning for a tap-off unit, so that other code need not know the
 * layout: a packed code, a kind mask in the length, box sizes and offsets in the two sections, and
 * texts kept as properties. The accessors do not check the element's type, so IsUnit has to be
 * asked first.
 */
#include "runs/TapOffUnit.h"

#include "document/Ports.h"
#include "platform/base/NumberText.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

namespace tapoff {

bool IsUnit(const CDev* element) { return element && element->m_nType == CDev::typeTapOff; }

int KindMask(const CDev& unit) { return unit.m_nLength; }
void SetKindMask(CDev& unit, int mask) { unit.m_nLength = mask; }

int PlugIndex(const CDev& unit) { return static_cast<int>(unit.m_nCode & 0xFF); }
int Variant(const CDev& unit) { return static_cast<int>((unit.m_nCode >> 8) & 0xF); }
int WalkPort(const CDev& unit) { return static_cast<int>((unit.m_nCode >> 12) & 0xF); }
int Ordinal(const CDev& unit) { return static_cast<int>(unit.m_nCode >> 16); }

std::uint32_t MakeCode(int ordinal, int walkPort, int variant, int plugIndex)
{
    // From the low end: 8 bits plug index, 4 variant, 4 walk port, 16 ordinal. Ordinal 2, port 1,
    // variant 4 and plug 12 give 0x2140C; an ordinal above 65535 loses its upper bits.
    return (static_cast<std::uint32_t>(ordinal) << 16) | (static_cast<std::uint32_t>(walkPort & 0xF) << 12) |
           (static_cast<std::uint32_t>(variant & 0xF) << 8) | static_cast<std::uint32_t>(plugIndex & 0xFF);
}

CTapOffDims GetDims(const CDev& unit)
{
    CTapOffDims d;
    // Entries 0 and 1 change places here and SetDims changes them back, so the two must be edited
    // together.
    d.size = {unit.m_nSection[1], unit.m_nSection[0], unit.m_nSection[2]};
    d.offset = {unit.m_nSectionOut[1], unit.m_nSectionOut[0], unit.m_nSectionOut[2]};
    return d;
}

void SetDims(CDev& unit, const CTapOffDims& d)
{
    unit.m_nSection = {d.size[1], d.size[0], d.size[2]};
    unit.m_nSectionOut = {d.offset[1], d.offset[0], d.offset[2]};
}

bool IsPositioned(const CDev& unit) { return unit.m_nSize != 0; }
void SetPositioned(CDev& unit, bool positioned) { unit.m_nSize = positioned ? 1 : 0; }

std::wstring DeltaPlugText(const CDev& unit)
{
    const std::wstring* text = unit.CObjWithProp::GetProp(kDeltaPlug);
    return text ? *text : std::wstring();
}

int DeltaPlug(const CDev& unit) { return qlm::ParseIntOrZero(DeltaPlugText(unit)); }

void SetDeltaPlugText(CDev& unit, const std::wstring& text)
{
    unit.CObjWithProp::SetProp(std::wstring(kDeltaPlug), text);
}

std::wstring Mtpf(const CDev& unit)
{
    const std::wstring* text = unit.CObjWithProp::GetProp(kMtpf);
    return text ? *text : std::wstring();
}

bool IsConfigured(std::wstring_view mtpf) { return mtpf.find(L"/Config=") != std::wstring_view::npos; }

bool KeepsMtpf(std::wstring_view mtpf) { return IsConfigured(mtpf) || mtpf.starts_with(L"/Refs="); }

void DeleteUnit(CDev& unit)
{
    for (int port = 0; port < CDev::kPorts; ++port) {
        CDev*& neighbour = unit.m_pNeighbour[static_cast<std::size_t>(port)];
        // The back link is cleared only while it points to this unit; a neighbour joined to
        // another element keeps its link.
        if (neighbour && neighbour->m_pNeighbour[static_cast<std::size_t>(OppositePort(port))] == &unit)
            neighbour->m_pNeighbour[static_cast<std::size_t>(OppositePort(port))] = nullptr;
        neighbour = nullptr;
    }
    // Comes last, since the reference is dead afterwards; without a run the unit is only unlinked.
    if (unit.m_pRun)
        unit.m_pRun->DeleteElement(&unit);
}

std::wstring RunText(const CDev& element, std::wstring_view name)
{
    if (!element.m_pRun)
        return {};
    const std::wstring* value = element.m_pRun->GetProp(name);
    return value ? *value : std::wstring();
}

} // namespace tapoff
