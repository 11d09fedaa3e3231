/*
 * Runs the job on a second thread while this one pumps host messages until the job is done or
 * pumping stops early. Result and flags pass between the two through one shared block under its
 * mutex.
 */
#include "platform/framework/CBackgroundWait.h"

#include "platform/framework/CHost.h"

#include <memory>
#include <mutex>
#include <thread>

namespace {

// What the worker and the waiting thread share; it outlives whichever of
// them ends first.
struct Shared {
    std::mutex mutex;
    bool done = false;
    bool abandoned = false;
    int result = 0;
    CHost* host = nullptr;
};

} // namespace

std::optional<int> CBackgroundWait::Run(std::function<int()> job)
{
    CHost& host = AfxGetHost();
    auto shared = std::make_shared<Shared>();
    shared->host = &host;
    std::thread worker([shared, job = std::move(job)] {
        const int result = job();
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->result = result;
        shared->done = true;
        // Tested under the lock that guards abandoned, so the host is not touched once the waiter
        // has given up.
        if (!shared->abandoned)
            shared->host->WakeUp();
    });
    const bool finished = host.PumpUntil([&shared] {
        std::lock_guard<std::mutex> lock(shared->mutex);
        return shared->done;
    });
    if (!finished) {
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->abandoned = true;
        }
        worker.detach();
        return std::nullopt;
    }
    worker.join();
    // No lock is needed here: join has already ended the worker.
    return shared->result;
}
