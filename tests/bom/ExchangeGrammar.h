/*
 * Judges a finished file from its bytes alone. The constructor cuts them into lines, then Run
 * moves one index forward through header, device list and optional sections, and whatever is left
 * over at the end is a fault. Faults are gathered in one text instead of stopping the check, so a
 * single call can report several. A header line that does not match leaves the index where it is,
 * so one missing record can bring a string of later faults. The bim flag admits the direction
 * lines and the equipment section.
 */
#pragma once
// A checker of the exchange file's grammar, written from the file's
// description rather than from the writer: the header records in their
// order, "pos:" lines made of known tokens, "dev:" lines of a device code
// and known attributes, the device count of "nbdev" and the counts and
// closing lines of the tap-off and equipment sections. Check returns the
// faults found, one per line; empty when the file is sound.

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace qlm::test {

class ExchangeGrammar {
public:
    static std::string Check(const std::string& bytes, bool bim)
    {
        ExchangeGrammar grammar(bytes);
        grammar.Run(bim);
        return grammar.m_faults;
    }

private:
    explicit ExchangeGrammar(const std::string& bytes)
    {
        std::size_t start = 0;
        // Each line ends at its CR LF, so a file that closes properly adds no empty line at the
        // end, while an empty line inside the file is kept as an empty string. A last line without
        // its ending is reported but still checked.
        while (start < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) {
                Fault("the file does not end with CR LF");
                m_lines.push_back(bytes.substr(start));
                break;
            }
            m_lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        // The pairs are already cut away, so a CR or LF still found in a line stands alone.
        for (const std::string& line : m_lines)
            if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos)
                Fault("a lone line break inside: " + line);
    }

    void Fault(const std::string& text) { m_faults += text + "\n"; }
    const std::string& Line(std::size_t i) const
    {
        // Static because a reference to it is returned. The text matches none of the patterns, so
        // reading past the end shows up as an ordinary fault.
        static const std::string none = "<end of file>";
        return i < m_lines.size() ? m_lines[i] : none;
    }
    // Moves the index on only when the line matches; the reported line number counts from 1.
    bool Expect(std::size_t& i, const std::regex& pattern, const char* what)
    {
        if (!std::regex_match(Line(i), pattern)) {
            Fault(std::string("line ") + std::to_string(i + 1) + ": expected " + what + ", found \"" + Line(i) + "\"");
            return false;
        }
        ++i;
        return true;
    }

    static bool IsPos(const std::string& line)
    {
        // The two literals join at the last "|" into one list of alternatives. The group may
        // repeat or be absent, so a bare "pos:" passes, as does "pos:S9999S9999S5002".
        static const std::regex token(
            R"(^pos:(\?0000)?((S\d{4})|([LRUD]\d{4})|T0180|n0180|(gt\d{3})|(st\d{3})|(s0\d{3})|end|(L-180S\d{4}R-180)|)"
            R"((X[+-]\d{14}\.\d{5}Y[+-]\d{14}\.\d{5}Z[+-]\d{14}\.\d{5}))*$)");
        return std::regex_match(line, token);
    }
    // A device line; `counted` tells whether "nbdev" counts it.
    bool IsDev(const std::string& line, bool& counted) const
    {
        static const std::regex code(R"(^dev:(\d{6}|#Pk#|#Jt#|#00#|#st#|#Te#|##ERR##)(.*)$)");
        std::smatch match;
        if (!std::regex_match(line, match, code))
            return false;
        // Only the six-digit codes count; the special devices between # signs do not.
        counted = match[1].str().size() == 6 && std::isdigit(static_cast<unsigned char>(match[1].str()[0]));
        std::string rest = match[2].str();
        // Group 1 is the id, group 2 the marked value and group 4 the rest of the line:
        // "/00200@@000500/00201@@000300" yields 200, 500 and then "/00201@@000300".
        static const std::regex attribute(R"(^/(\d{5})(@@(?:[+-]\d{5}|\d{6})|@\.[+-]?[0-9.]{14,16}|@\$(.*))(.*)$)");
        static const std::set<int> known{6,   128, 200, 201, 202, 203, 204, 205, 206, 207, 208,  212,  214,
                                         215, 216, 219, 220, 221, 222, 223, 256, 512, 1065, 1066, 1067, 1072,
                                         1076, 1087, 1104, 1108, 1112, 1119, 16384};
        while (!rest.empty()) {
            std::smatch a;
            if (!std::regex_match(rest, a, attribute))
                return false;
            if (!known.contains(std::stoi(a[1].str())))
                return false;
            if (a[2].str().starts_with("@$")) {
                // A text runs to the line end, except a padded reference
                // followed by the frame configuration.
                const std::string text = a[2].str().substr(2) + a[4].str();
                // The configuration must begin exactly at character 256 of the text, so the
                // reference before it has to fill 256 characters.
                const std::size_t config = text.find("/00223@$");
                if (config != std::string::npos && config != 256)
                    return false;
                return true;
            }
            rest = a[4].str();
        }
        return true;
    }

    void Run(bool bim)
    {
        std::size_t i = 0;
        Expect(i, std::regex("^fver:1$"), "fver:1");
        // The name may not hold the characters that Windows forbids in file names.
        Expect(i, std::regex(R"(^name:[^\\/:*?"<>|]*$)"), "name:");
        Expect(i, std::regex("^comment:.*$"), "comment:");
        Expect(i, std::regex("^prod:[A-Z0-9]+(new|-APOD)?$"), "prod:");
        Expect(i, std::regex("^rating:[0-9]*$"), "rating:");
        Expect(i, std::regex("^pol:.*$"), "pol:");
        Expect(i, std::regex(R"(^opt:[1-5](\.0)?$)"), "opt:");
        Expect(i, std::regex("^$"), "an empty line");
        Expect(i, std::regex("^$"), "an empty line");
        // A BIM file may go without these lines. In a CAD file they are not skipped, so they would
        // fail as a bad nbdev line.
        if (bim && Line(i).starts_with("dir:")) {
            const std::regex vector("^(dir|top|ntr):(0,-1,0|-1,0,0|0,0,1|0,0,-1|0,1,0|1,0,0)$");
            Expect(i, vector, "dir:");
            Expect(i, vector, "top:");
            Expect(i, vector, "ntr:");
            Expect(i, std::regex("^$"), "an empty line");
        }
        std::smatch match;
        const std::string nbdev = Line(i);
        int announced = -1;
        if (std::regex_match(nbdev, match, std::regex(R"(^nbdev:(\d{5})$)")))
            announced = std::stoi(match[1].str());
        else
            Fault("expected nbdev:, found \"" + nbdev + "\"");
        // Steps on even after a bad count line, unlike Expect; the announced -1 then switches off
        // the comparison below.
        ++i;
        Expect(i, std::regex("^$"), "an empty line");
        int devices = 0;
        bool previousDev = false;
        // The first empty line ends the list; it is left for Section, which expects to start on
        // it.
        for (; i < m_lines.size() && !m_lines[i].empty(); ++i) {
            bool counted = false;
            if (IsPos(m_lines[i])) {
                previousDev = false;
            } else if (IsDev(m_lines[i], counted)) {
                // Two devices need a position between them, except after #Te#. The look back is
                // within bounds because previousDev is set only once a line has been read.
                if (previousDev && !m_lines[i - 1].starts_with("dev:#Te#"))
                    Fault("two dev: lines in a row at line " + std::to_string(i + 1));
                previousDev = true;
                devices += counted ? 1 : 0;
            } else {
                Fault("line " + std::to_string(i + 1) + " is neither pos: nor dev:: \"" + m_lines[i] + "\"");
            }
        }
        if (announced >= 0 && announced != devices)
            Fault("nbdev " + std::to_string(announced) + " but " + std::to_string(devices) + " counted devices");
        // The order is fixed, tap-offs before equipment. An absent section leaves the index alone,
        // so the next check starts from the same line.
        Section(i, "nbtpf", false);
        if (bim)
            Section(i, "nbconn", true);
        if (i != m_lines.size())
            Fault("unexpected lines from line " + std::to_string(i + 1) + ": \"" + Line(i) + "\"");
    }

    // An optional section: an empty line, "<key>:%05d", (tap-offs: an empty
    // line,) pos/dev pairs, (equipment: an empty line,) "pos:end".
    void Section(std::size_t& i, const std::string& key, bool equipment)
    {
        // Without its heading the section counts as absent, which is no fault; nothing has been
        // consumed yet.
        if (i >= m_lines.size() || !m_lines[i].empty() || !Line(i + 1).starts_with(key + ":"))
            return;
        ++i;
        std::smatch match;
        int announced = -1;
        const std::string head = Line(i);
        if (std::regex_match(head, match, std::regex("^" + key + R"(:(\d{5})$)")))
            announced = std::stoi(match[1].str());
        else
            Fault("bad section head \"" + head + "\"");
        ++i;
        if (!equipment)
            Expect(i, std::regex("^$"), "an empty line");
        int pairs = 0;
        // "pos:end" is a valid position line too, so it must be excluded by name or it would be
        // taken for the start of another pair.
        while (i + 1 < m_lines.size() && IsPos(m_lines[i]) && m_lines[i] != "pos:end") {
            bool counted = false;
            // The counted flag is ignored here: a section compares its own heading with its pairs,
            // so nbtpf:00002 needs two, and nbdev does not include them.
            if (!m_lines[i].starts_with("pos:st") || !IsDev(m_lines[i + 1], counted)) {
                Fault("bad pair at line " + std::to_string(i + 1));
                break;
            }
            i += 2;
            ++pairs;
        }
        if (equipment)
            Expect(i, std::regex("^$"), "an empty line");
        Expect(i, std::regex("^pos:end$"), "pos:end");
        if (announced != pairs)
            Fault(key + " " + std::to_string(announced) + " but " + std::to_string(pairs) + " pairs");
    }

    std::vector<std::string> m_lines;
    std::string m_faults;
};

} // namespace qlm::test
