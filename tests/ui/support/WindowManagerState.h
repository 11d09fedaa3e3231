#pragma once
// What the window manager of the test display says about the top-level
// windows, read through the X server as a user's desktop sees it: their
// titles in stacking order (bottom first) and the title of the active one.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace qlm::test {

// The output of a command line (the X tools of the test display).
inline std::string CommandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

// The window ids a root window property lists ("... # 0x1, 0x2").
inline std::vector<std::string> RootWindowList(const std::string& property)
{
    const std::string text = CommandOutput("xprop -root " + property);
    std::vector<std::string> ids;
    const std::size_t hash = text.find('#');
    if (hash == std::string::npos)
        return ids;
    std::istringstream list(text.substr(hash + 1));
    std::string id;
    while (list >> id) {
        if (!id.empty() && id.back() == ',')
            id.pop_back();
        if (id.rfind("0x", 0) == 0)
            ids.push_back(id);
    }
    return ids;
}

inline std::string WindowTitle(const std::string& id)
{
    const std::string text = CommandOutput("xprop -id " + id + " _NET_WM_NAME");
    const std::size_t open = text.find('"');
    const std::size_t close = text.rfind('"');
    return open != std::string::npos && close > open ? text.substr(open + 1, close - open - 1) : std::string();
}

// The managed windows' titles, the bottom one first.
inline std::vector<std::string> StackedTitles()
{
    std::vector<std::string> titles;
    for (const std::string& id : RootWindowList("_NET_CLIENT_LIST_STACKING"))
        titles.push_back(WindowTitle(id));
    return titles;
}

// Whether the window of that title is the top one: above every other,
// the splash window included (it stays above all for its first seconds).
inline bool IsTopWindow(const std::string& title)
{
    const std::vector<std::string> titles = StackedTitles();
    return !titles.empty() && titles.back() == title;
}

inline std::string ActiveTitle()
{
    const std::vector<std::string> active = RootWindowList("_NET_ACTIVE_WINDOW");
    return active.empty() || active[0] == "0x0" ? std::string() : WindowTitle(active[0]);
}

} // namespace qlm::test
