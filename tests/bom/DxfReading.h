#pragma once
// Reading a written DXF file in the tests: its lines and group values, and
// what python3-ezdxf (Debian's interpreter) makes of it.

#include "support/ProgramOutput.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace qlm::test {

// The file's lines with their CR LF cut off; "!" marks a last line that did
// not end in CR LF.
inline std::vector<std::string> DxfLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back("!" + bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The values of every pair with the group code, in file order.
inline std::vector<std::string> DxfValues(const std::vector<std::string>& lines, const std::string& code)
{
    std::vector<std::string> values;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == code)
            values.push_back(lines[i + 1]);
    return values;
}

inline std::size_t CountOf(const std::vector<std::string>& values, const std::string& value)
{
    return static_cast<std::size_t>(std::count(values.begin(), values.end(), value));
}

inline constexpr const char* kDxfPython = "/usr/bin/python3";

inline bool HasEzdxf()
{
    const auto output = ProgramOutput({kDxfPython, "-c", "import ezdxf; print('yes')"});
    return output && *output == "yes\n";
}

// ezdxf reads and audits the file; the answer is "<lines> <texts>
// <layers of the entities, sorted, comma-separated> <texts joined by |>",
// after a line "errors ..." when the audit found any.
inline std::optional<std::string> ReadWithEzdxf(const std::string& path)
{
    static const char* const script = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
if auditor.has_errors:
    print('errors', [str(e.message) for e in auditor.errors])
msp = doc.modelspace()
layers = sorted({e.dxf.layer for e in msp})
texts = [e.dxf.text for e in msp.query('TEXT')]
print(len(msp.query('LINE')), len(texts), ','.join(layers), '|'.join(texts))
)";
    return ProgramOutput({kDxfPython, "-c", script, path});
}

} // namespace qlm::test
