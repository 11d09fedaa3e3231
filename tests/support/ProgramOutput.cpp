/*
 * Runs a program and returns its standard output, provided that it exits with code 0. The output
 * travels through a pipe that is read to its end before the child is waited for. The Python
 * helpers build on this and differ only in their arguments and in how they use the result.
 */
#include "support/ProgramOutput.h"
#include "support/TestFolders.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qlm::test {

std::optional<std::string> ProgramOutput(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return std::nullopt;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these in order: the pipe becomes its standard output, then both original
    // descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which outlive the spawn; the list must end with
    // a null.
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this end stays open, read would never report the end of the output.
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n = 0;
        // Waiting first could hang: a child blocks once the pipe is full.
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    // Success without output gives an empty string, not nullopt.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

bool PythonHas(const char* module)
{
    const std::optional<std::string> out =
        ProgramOutput({"/usr/bin/python3", "-c", std::string("import ") + module + "; print('yes')"});
    // print adds the newline; a failed import ends Python with a nonzero code and so gives false.
    return out && *out == "yes\n";
}

std::optional<std::string> DumpWorkbook(const std::string& path)
{
    return ProgramOutput({"/usr/bin/python3", qlm::test::TestSourceDir() + "/sheethelper/dump_workbook.py", path});
}

} // namespace qlm::test
