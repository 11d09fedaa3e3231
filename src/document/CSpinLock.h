#pragma once
// A lock for a few instructions of work that is almost never contended:
// taking and giving it back costs an atomic exchange and a store, where a
// mutex costs calls into the thread library. A waiter gives its time slice
// away instead of sleeping. std::lock_guard takes it.

#include <atomic>
#include <thread>

class CSpinLock {
public:
    CSpinLock() = default;
    CSpinLock(const CSpinLock&) = delete;
    CSpinLock& operator=(const CSpinLock&) = delete;

    void lock()
    {
        while (m_busy.test_and_set(std::memory_order_acquire))
            while (m_busy.test(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    void unlock() { m_busy.clear(std::memory_order_release); }

private:
    std::atomic_flag m_busy;
};
