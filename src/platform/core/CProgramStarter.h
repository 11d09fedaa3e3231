#pragma once
// Starts other programs: by an argument vector, never through a shell, and
// without waiting for them. The program is looked up on the PATH; no file
// descriptor of this process other than the standard ones is passed on.

#include <string>
#include <vector>

class CProgramStarter {
public:
    virtual ~CProgramStarter() = default;

    // Starts arguments[0] with the whole vector as its arguments. Returns
    // false when the vector is empty or the program could not be started.
    virtual bool Start(const std::vector<std::wstring>& arguments) = 0;

    // The starter that creates real processes.
    static CProgramStarter& System();
};
