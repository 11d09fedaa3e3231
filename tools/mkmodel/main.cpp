// mkmodel: writes the model document that new design documents take their
// settings from.
//
//   mkmodel model.run

#include "CModelMaker.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkmodel model.run\n");
        return 2;
    }
    CModelMaker maker;
    std::string bytes;
    try {
        bytes = maker.Make();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mkmodel: %s\n", error.what());
        return 1;
    }
    if (!qlm::WriteFileAtomically(qlm::FromUtf8(argv[1]), bytes)) {
        std::fprintf(stderr, "mkmodel: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
