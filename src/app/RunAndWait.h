#pragma once
// Runs a helper program to its end on the program's one worker thread while
// the user-interface thread keeps handling messages, and gives its exit
// code.
//
// program and arguments form the program's argument vector (no shell
// reads them); without a program the first argument names it. folder is
// its working folder (null: the program's own). childRunning is set for the
// time of the run (the application's m_bChildRunning, which the update
// handlers of the commands that must not start twice look at); the wait
// cursor shows meanwhile.
//
// Returns the exit code; the system's error code when the program could not
// be started (2 for one that does not exist, EINVAL when nothing names a
// program); -1 when waiting failed or the application was asked to quit
// meanwhile (the quit request then stays pending for the message loop).

#include <string>
#include <vector>

int RunAndWait(int& childRunning, const std::wstring* program, const std::vector<std::wstring>* arguments,
               const std::wstring* folder);
