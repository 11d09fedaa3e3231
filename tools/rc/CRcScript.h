#pragma once
// What a resource script compiles to: the resource images in the standard
// layouts, and the files the script named (for the build's dependencies).

#include "platform/resources/CNameOrOrdinal.h"
#include "platform/resources/TemplateStyles.h"

#include <cstdint>
#include <string>
#include <vector>

struct CCompiledResource {
    ResourceType type = ResourceType::String;
    CNameOrOrdinal name;
    std::vector<std::uint8_t> image;
};

struct CRcScript {
    std::vector<CCompiledResource> resources;
    std::vector<std::wstring> files;
};
