/*
 * Runs child programs for the spreadsheet tests and turns what they leave behind into values a
 * test can compare. RunHelper(), CanReadWorkbooks() and ReadWorkbook() all go through Run(), which
 * starts a program with a given environment, waits for its end and collects its output.
 * ReadWorkbook() has a Python script print the workbook as lines of tab-separated fields and sorts
 * them into a WorkbookDump. ValuesFixture() passes a fixture's text to ValuesBytes(), which sets
 * the line ends and the encoding.
 */
#include "SheetFixtures.h"

#include "platform/base/Utf16.h"
#include "support/TestFolders.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qlm::test {

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// The exit code stays -1 when the program could not be started or was ended by a signal; a
// program's own codes run from 0 to 255, so the two cannot be confused.
struct Output {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Runs a program; its output and messages go to files, so neither pipe can
// fill up while the other is read.
Output Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
           const std::string& input)
{
    Output output;
    // mkstemp() writes the final name over the six X, so these must be arrays that can be changed;
    // the names are needed again for unlink().
    char outName[] = "/tmp/qlm-sheet-out-XXXXXX";
    char errName[] = "/tmp/qlm-sheet-err-XXXXXX";
    char inName[] = "/tmp/qlm-sheet-in-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    const int inFd = ::mkstemp(inName);
    // Writing leaves the file position at the end, and the child shares that position through its
    // copy of the descriptor. Without going back to the start it would find no input.
    if (::write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        return output;
    ::lseek(inFd, 0, SEEK_SET);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inFd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    // The program takes pointers to changeable characters, hence the copies. They must not be
    // moved or resized once argv points into them, and both lists end with a null pointer.
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn() does not search PATH, so the first argument has to be the program's path.
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The wait comes before the output is read, since the files are complete only when the program
    // has ended.
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        output.exitCode = WEXITSTATUS(status);
    ::lseek(outFd, 0, SEEK_SET);
    ::lseek(errFd, 0, SEEK_SET);
    output.out = ReadAll(outFd);
    output.err = ReadAll(errFd);
    for (int fd : {outFd, errFd, inFd})
        ::close(fd);
    for (const char* name : {outName, errName, inName})
        ::unlink(name);
    return output;
}

std::vector<std::string> Environment(const std::optional<std::string>& pathFolder)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        // With a folder given, the inherited PATH is left out and replaced below, so that there is
        // just one and the tools are looked up in that folder alone.
        if (!pathFolder || !text.starts_with("PATH="))
            variables.push_back(text);
    }
    if (pathFolder)
        variables.push_back("PATH=" + *pathFolder);
    return variables;
}

std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(line);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    // getline() gives no part after a closing separator. This adds it: "a" and a tab make two
    // parts, the second empty. ReadWorkbook() relies on it, as it goes by the number of parts.
    if (!line.empty() && line.back() == separator)
        parts.emplace_back();
    return parts;
}

} // namespace

std::string ValuesBytes(const std::string& text)
{
    std::string crlf;
    for (char c : text) {
        // The text must have bare LF ends, because a CR already there would be doubled.
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return EncodeUtf16LE(FromUtf8(crlf), true);
}

std::string ValuesFixture(const std::string& name)
{
    std::ifstream in(qlm::test::TestSourceDir() + "/fixtures/sheets/" + name, std::ios::binary);
    return ValuesBytes(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

HelperRun RunHelper(const std::vector<std::string>& arguments, const std::optional<std::string>& pathFolder,
                    const std::string& input)
{
    std::vector<std::string> command{qlm::test::BinaryDir() + "/bin/quillmar-sheets"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const Output output = Run(command, Environment(pathFolder), input);
    return {output.exitCode, output.err};
}

bool CanReadWorkbooks()
{
    // A missing interpreter gives -1 and a missing module a code other than 0, so one comparison
    // covers both.
    return Run({kPython, "-c", "import openpyxl"}, Environment({}), {}).exitCode == 0;
}

std::optional<WorkbookDump> ReadWorkbook(const std::string& path)
{
    const Output output =
        Run({kPython, qlm::test::TestSourceDir() + "/sheethelper/dump_workbook.py", path}, Environment({}), {});
    if (output.exitCode != 0)
        return std::nullopt;
    WorkbookDump dump;
    std::stringstream lines(output.out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> parts = Split(line, '\t');
        if (parts.empty())
            continue;
        // The first field names the kind of line; a line with none of these words and seven fields
        // is a cell: address, type, value, stored result, format, bold and alignment.
        if (parts[0] == "sheets") {
            dump.sheets.assign(parts.begin() + 1, parts.end());
        } else if (parts[0] == "property" && parts.size() == 3) {
            dump.properties[parts[1]] = parts[2];
        } else if (parts[0] == "title" && parts.size() == 2) {
            dump.title = parts[1];
        } else if (parts.size() == 7) {
            dump.cells[parts[0]] = {parts[1], parts[2], parts[3], parts[4], parts[5] == "True", parts[6]};
        }
    }
    return dump;
}

} // namespace qlm::test
