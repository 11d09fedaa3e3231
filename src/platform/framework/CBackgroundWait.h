#pragma once
// Runs one blocking job (such as waiting for a helper program) on a worker
// thread while the user-interface thread goes on with its messages, idle
// time and painting; the worker's result comes back to the waiting thread.
// The worker touches nothing but what the job holds. The wait sleeps between
// events: the worker wakes the host when the job is done.

#include <functional>
#include <optional>

class CBackgroundWait {
public:
    // The job's result, or nothing when the application was asked to quit
    // meanwhile (the request stays pending; the worker is left to finish on
    // its own and its result is dropped).
    static std::optional<int> Run(std::function<int()> job);
};
