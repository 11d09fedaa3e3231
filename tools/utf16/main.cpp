// Writes a UTF-8 text file as UTF-16LE with a byte-order mark.
//
//   qlm_utf16 INPUT OUTPUT

#include "platform/base/Utf16.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// Converts the whole input in memory before opening the output, so an unreadable input leaves an
// existing output untouched.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: qlm_utf16 INPUT OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qlm_utf16: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string bytes = qlm::EncodeUtf16LE(qlm::FromUtf8(text), true);
    // Text mode on Windows would insert a 0D byte before each 0A and misalign the two-byte units.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the test below catches a failed open, write or flush
    // alike.
    out.close();
    if (!out) {
        std::fprintf(stderr, "qlm_utf16: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
