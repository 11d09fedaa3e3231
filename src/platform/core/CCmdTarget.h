#pragma once
// Base of every object that handles commands: the application, windows,
// documents. Handlers are registered by command id (usually in the
// constructor) and looked up by OnCmdMsg. A command travels along a route
// that the classes define by overriding OnCmdMsg; the framework's frames
// route to the active view first, the view to its document, then the child
// frame, the main frame and the application, and the first handler found
// wins.
//
// code is CN_COMMAND for a command (menu item, accelerator, button click),
// a control notification code (EN_CHANGE, CBN_SELCHANGE, ...) for a
// control's notification, or CN_UPDATE_COMMAND_UI for a state request.

#include "platform/core/WinTypes.h"

#include <functional>
#include <vector>

class CCmdUI;

constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Runs the handler of (id, code); pUI is the item state for
    // CN_UPDATE_COMMAND_UI. Returns whether a handler took it. With
    // probeOnly nothing runs: the result tells whether a handler exists.
    // Overrides define the route: ask the other targets (passing every
    // argument on) and this object's base in their order.
    virtual bool OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly);

    // Whether a command handler for id exists along the route.
    bool HasCommandHandler(UINT id) { return OnCmdMsg(id, CN_COMMAND, nullptr, true); }

    // A command from a menu, an accelerator or a tool-bar button: its update
    // handlers decide first, and a disabled command is not run (a command
    // without update handler is enabled when it has a handler). Returns
    // whether a handler ran.
    bool RunCommand(UINT id);

protected:
    // Handlers of this object only (the route is OnCmdMsg's business).
    bool DispatchOwnCommand(UINT id, int code, CCmdUI* pUI, bool probeOnly);

    void MapCommand(UINT id, std::function<void()> handler);
    void MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    // A handler that may pass the command on: it returns false to let
    // routing continue.
    void MapCommandEx(UINT id, std::function<bool(UINT)> handler);
    void MapUpdate(UINT id, std::function<void(CCmdUI*)> handler);
    void MapUpdateRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler);
    // A control notification (WM_COMMAND with code) from control id.
    void MapControl(int code, UINT id, std::function<void()> handler);

    template <class T>
    void MapCommand(UINT id, void (T::*handler)())
    {
        MapCommand(id, [this, handler] { (static_cast<T*>(this)->*handler)(); });
    }
    template <class T>
    void MapCommandRange(UINT first, UINT last, void (T::*handler)(UINT))
    {
        MapCommandRange(first, last, [this, handler](UINT id) { (static_cast<T*>(this)->*handler)(id); });
    }
    template <class T>
    void MapUpdate(UINT id, void (T::*handler)(CCmdUI*))
    {
        MapUpdate(id, [this, handler](CCmdUI* ui) { (static_cast<T*>(this)->*handler)(ui); });
    }
    template <class T>
    void MapUpdateRange(UINT first, UINT last, void (T::*handler)(CCmdUI*))
    {
        MapUpdateRange(first, last, [this, handler](CCmdUI* ui) { (static_cast<T*>(this)->*handler)(ui); });
    }
    template <class T>
    void MapControl(int code, UINT id, void (T::*handler)())
    {
        MapControl(code, id, [this, handler] { (static_cast<T*>(this)->*handler)(); });
    }

private:
    struct Entry {
        int code = CN_COMMAND;
        UINT first = 0;
        UINT last = 0;
        std::function<bool(UINT)> command;   // returns whether it handled
        std::function<void(CCmdUI*)> update; // for CN_UPDATE_COMMAND_UI
    };
    std::vector<Entry> m_entries;
};
