#pragma once
// The program's compiled resources, as the resource compiler writes them
// from the resource script into a generated source of the program.

#include "platform/resources/TemplateStyles.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct CProgramResource {
    ResourceType type;
    std::uint16_t ordinal; // used when name is null
    const wchar_t* name;
    const unsigned char* image;
    std::size_t size;
};

std::span<const CProgramResource> ProgramResourceTable();
