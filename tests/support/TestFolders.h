#pragma once
// The folders a test reads and writes: the tests' sources, the built runtime
// data and the build folder. The build writes them into test-folders.txt
// beside the test programs, and the tests read them from there at run time:
// compiled in, they would tie every test object to the folder of its clone
// and keep the compiler cache from serving a clone in another folder.

#include <string>

namespace qlm::test {

// tests/ of the sources.
const std::string& TestSourceDir();
// The runtime data the build puts together (share/quillmar of the build).
const std::string& ShareDir();
// The build folder.
const std::string& BinaryDir();

} // namespace qlm::test
