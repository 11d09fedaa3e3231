#pragma once
// How a tap-off unit (an element of type 14) keeps its data in the element's
// fields: the code word (plug index, variant of the carrying joint, walk
// port, ordinal) in both code words, the kind mask in the first length, the
// placement dimensions in the two section triples (sizes, then offsets,
// each along f1, f0, f2), the positioned flag in the size field, the anchor
// in the host link, and the shift along the part in "DELTAPLUG".

#include "runs/CTapOffRow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CDev;

namespace tapoff {

// Kind-mask bits.
inline constexpr int kKindJSNarrow = 1;
inline constexpr int kKindJSWide = 2;
inline constexpr int kKindShifts = 0x43;   // bits that let "DELTAPLUG" shift the unit
inline constexpr int kKindOZ = 64;
inline constexpr int kKindLowBits = 0xFFF;
inline constexpr int kSpacingKind = 0x1000;
inline constexpr int kOutOfLimits = 0x2000;

inline constexpr std::wstring_view kDeltaPlug = L"DELTAPLUG";
inline constexpr std::wstring_view kMtpf = L"MTPF";

// Free positioning: the JS forms (1, 2 on a rating above 40) and the OZ form.
inline constexpr int kFreeJS = 1;
inline constexpr int kFreeJSBig = 2;
inline constexpr int kFreeOZ = 10;

bool IsUnit(const CDev* element);

int KindMask(const CDev& unit);
void SetKindMask(CDev& unit, int mask);
int PlugIndex(const CDev& unit);
int Variant(const CDev& unit);
int WalkPort(const CDev& unit);
int Ordinal(const CDev& unit);
std::uint32_t MakeCode(int ordinal, int walkPort, int variant, int plugIndex);

CTapOffDims GetDims(const CDev& unit);
void SetDims(CDev& unit, const CTapOffDims& dims);

bool IsPositioned(const CDev& unit);
void SetPositioned(CDev& unit, bool positioned);

// "DELTAPLUG" as written; empty when none.
std::wstring DeltaPlugText(const CDev& unit);
// Its value (leading digits); 0 when empty.
int DeltaPlug(const CDev& unit);
void SetDeltaPlugText(CDev& unit, const std::wstring& text);

std::wstring Mtpf(const CDev& unit);
// A frame configuration text ("/Config=") or a reference list ("/Refs=").
bool IsConfigured(std::wstring_view mtpf);
bool KeepsMtpf(std::wstring_view mtpf);

// Deletes the unit from its run. A unit hangs in no port tree; one that a
// damaged file linked there is unlinked first, so no neighbour keeps it.
void DeleteUnit(CDev& unit);

// The catalogue code and a property of the unit's run; empty without run.
std::wstring RunText(const CDev& element, std::wstring_view name);

} // namespace tapoff
