#pragma once
// Counts how often a file in a folder is put in place by a rename (the way
// every save replaces a file), through the kernel's file events: created
// before the writes, asked after them. The names moved away are watched too:
// the kernel merges an event with the one before it when both are alike.

#include <array>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace qlm::test {

class CFileReplacements {
public:
    CFileReplacements(const std::string& folder, std::string name) : m_name(std::move(name))
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~CFileReplacements()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    CFileReplacements(const CFileReplacements&) = delete;
    CFileReplacements& operator=(const CFileReplacements&) = delete;

    bool Watching() const { return m_fd >= 0; }
    // The renames onto the file since the last call.
    int Count()
    {
        int count = 0;
        alignas(inotify_event) std::array<char, 64 * 1024> buffer;
        ssize_t length = 0;
        while ((length = read(m_fd, buffer.data(), buffer.size())) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && m_name == event->name)
                    ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int m_fd = -1;
    std::string m_name;
};

} // namespace qlm::test
