/*
 * Finds folders by name in a text list beside the running executable. The three public functions
 * share one map, filled by whichever is called first; an unreadable list or an unknown name
 * throws.
 */
#include "support/TestFolders.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace qlm::test {
namespace {

// The lines "<name> <folder>" of test-folders.txt beside the running program.
std::map<std::string, std::string> ReadFolders()
{
    // The link leads to the executable itself, so the working directory does not matter.
    const std::filesystem::path list = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                       "test-folders.txt";
    std::ifstream in(list);
    if (!in)
        throw std::runtime_error("cannot read " + list.string() +
                                 ": the build writes it beside the test programs (configure the build again)");
    std::map<std::string, std::string> folders;
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first space only, so "share /a b/c" gives "share" and "/a b/c"; a line
        // without a space is skipped.
        const std::size_t space = line.find(' ');
        if (space != std::string::npos)
            folders[line.substr(0, space)] = line.substr(space + 1);
    }
    return folders;
}

const std::string& Folder(const std::string& name)
{
    static const std::map<std::string, std::string> folders = ReadFolders();
    const auto found = folders.find(name);
    if (found == folders.end())
        throw std::runtime_error("test-folders.txt names no folder \"" + name + "\"");
    return found->second;
}

} // namespace

const std::string& TestSourceDir() { return Folder("source"); }

const std::string& ShareDir() { return Folder("share"); }

const std::string& BinaryDir() { return Folder("binary"); }

} // namespace qlm::test
