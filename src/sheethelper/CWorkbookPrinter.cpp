/*
 * Prints a workbook by running two outside programs in turn: LibreOffice converts it to a PDF in a
 * scratch folder, and lp or lpr takes that PDF. Print looks for both programs before it starts
 * either, and stops at the first step that fails with a text for the user. Run starts each program
 * and waits for its end, so the PDF is complete before the print command gets it.
 */
#include "sheethelper/CWorkbookPrinter.h"

#include "sheethelper/CScratchFolder.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qlm::sheets {

namespace {

// A file URL of a folder (LibreOffice's profile folder option).
std::string FileUrl(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

} // namespace

std::string CWorkbookPrinter::FindProgram(std::string_view name)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty() && folder.front() == '/') { // never the current folder
            const std::string candidate = std::string(folder) + "/" + std::string(name);
            std::error_code error;
            // Folders often carry the execute bit too, so access alone would accept a folder of
            // that name.
            if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

std::string CWorkbookPrinter::Office()
{
    std::string office = FindProgram("soffice");
    return office.empty() ? FindProgram("libreoffice") : office;
}

std::string CWorkbookPrinter::PrintCommand()
{
    std::string command = FindProgram("lp");
    return command.empty() ? FindProgram("lpr") : command;
}

std::string CWorkbookPrinter::Missing()
{
    std::string missing;
    if (Office().empty())
        missing = "LibreOffice (soffice)";
    if (PrintCommand().empty())
        missing += std::string(missing.empty() ? "" : " and ") + "a print command (lp or lpr)";
    if (missing.empty())
        return {};
    return "printing needs " + missing + ", which this computer lacks";
}

std::string CWorkbookPrinter::Print(const std::string& workbook)
{
    if (std::string missing = Missing(); !missing.empty())
        return missing;
    CScratchFolder folder;
    if (folder.Path().empty())
        return "no temporary folder for the printout could be made";
    // A profile folder of its own keeps this run apart from a LibreOffice the user has open, which
    // could otherwise take over the request.
    const int converted = Run({Office(), "-env:UserInstallation=" + FileUrl(folder.Path() + "/profile"), "--headless",
                               "--convert-to", "pdf", "--outdir", folder.Path(), workbook});
    // LibreOffice names the PDF after the workbook: for /x/plan.xlsx it is plan.pdf in the scratch
    // folder.
    const std::string pdf = folder.Path() + "/" + std::filesystem::path(workbook).stem().string() + ".pdf";
    std::error_code error;
    // An exit code of 0 is not enough; the PDF must really be there.
    if (converted != 0 || !std::filesystem::is_regular_file(pdf, error))
        return "LibreOffice could not turn the workbook into a PDF (exit code " + std::to_string(converted) + ")";
    const int printed = Run({PrintCommand(), pdf});
    if (printed != 0)
        return "the print command failed (exit code " + std::to_string(printed) + ")";
    return {};
}

int CWorkbookPrinter::Run(const std::vector<std::string>& arguments)
{
    // posix_spawn takes char pointers that are not const, hence the copy. The pointers stay valid
    // because texts is not changed after argv is filled.
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads an empty input, so it can neither wait for the helper's standard input nor
    // consume it.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // argv[0] must be a path, since posix_spawn, unlike posix_spawnp, does not search PATH. It
    // returns its error code and does not set errno.
    const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return -1;
    int status = 0;
    // A signal may interrupt the wait while the child still runs, so EINTR only means waiting
    // again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A program killed by a signal has no exit code and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace qlm::sheets
