#pragma once
// The text forms of a tap-off unit's "MTPF" property and the references
// they stand for in the bill of materials.
//
// A configured frame is a sequence of position texts, each followed by "|";
// a position text is a run of "/Key=token" segments (the frame's width,
// height and mounting, the plate and its choices, and "Config" naming the
// position). A reference list starts with "/Refs=", optionally followed by
// one "|", then "|"-separated items "REF" or "REF=quantity".

#include <array>
#include <string>
#include <string_view>

class CDev;

// The references of one unit: filled from index 0 without gaps, one entry
// per unit of quantity 1; unused entries are empty.
using CMtpfReferences = std::array<std::wstring, 20>;

// The token of the first "/key=" segment of text, up to the next "/" or
// the end; "" when the key is absent.
std::wstring GetConfigKey(std::wstring_view key, std::wstring_view text);
// text with the token of "/key=" replaced in place, or with "/key=token"
// appended when the key is absent.
std::wstring SetConfigKey(std::wstring_view key, std::wstring_view token, std::wstring_view text);

// The references of an "MTPF" text: a reference list or a configured
// frame; any other text gives none. Never fails: an unusable item or
// position gives fewer references.
void ExpandMtpfText(std::wstring_view text, CMtpfReferences& references);
// The references of a tap-off unit's "MTPF" property; all empty without an
// element or for an element that is no tap-off unit.
void ExpandMtpfReferences(const CDev* element, CMtpfReferences& references);
