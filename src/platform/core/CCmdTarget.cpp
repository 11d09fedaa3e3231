/*
 * Stores an object's command handlers in one list and searches it by code and id. The Map
 * functions append entries, wrapping plain handlers so that they report the command as handled.
 * RunCommand sends both its state request and the command itself through the virtual OnCmdMsg, so
 * the two follow the same route.
 */
#include "platform/core/CCmdTarget.h"
#include "platform/core/CCmdUI.h"

bool CCmdTarget::OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly)
{
    return DispatchOwnCommand(id, code, pUI, probeOnly);
}

bool CCmdTarget::RunCommand(UINT id)
{
    CCmdUI state(id);
    // Passing true disables an id that has no handler, so it stops at the test below.
    state.DoUpdate(this, true);
    if (!state.m_bEnabled)
        return false;
    return OnCmdMsg(id, CN_COMMAND, nullptr, false);
}

bool CCmdTarget::DispatchOwnCommand(UINT id, int code, CCmdUI* pUI, bool probeOnly)
{
    // Later registrations win over earlier ones, so that a derived class's
    // constructor can replace a handler of its base.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        const Entry& entry = *it;
        // Both range ends are inclusive; a single id is stored with first equal to last.
        if (entry.code != code || id < entry.first || id > entry.last)
            continue;
        // A probe counts a matching entry even if its handler would return false when run.
        if (probeOnly)
            return true;
        if (code == CN_UPDATE_COMMAND_UI) {
            if (pUI == nullptr)
                continue;
            // Cleared before each handler, so only the handler about to run can ask for more
            // routing.
            pUI->m_bContinueRouting = false;
            entry.update(pUI);
            if (!pUI->m_bContinueRouting)
                return true;
            continue;
        }
        if (entry.command(id))
            return true;
    }
    return false;
}

void CCmdTarget::MapCommand(UINT id, std::function<void()> handler)
{
    m_entries.push_back({CN_COMMAND, id, id, [h = std::move(handler)](UINT) { h(); return true; }, {}});
}

void CCmdTarget::MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    m_entries.push_back({CN_COMMAND, first, last, [h = std::move(handler)](UINT id) { h(id); return true; }, {}});
}

void CCmdTarget::MapCommandEx(UINT id, std::function<bool(UINT)> handler)
{
    m_entries.push_back({CN_COMMAND, id, id, std::move(handler), {}});
}

void CCmdTarget::MapUpdate(UINT id, std::function<void(CCmdUI*)> handler)
{
    m_entries.push_back({CN_UPDATE_COMMAND_UI, id, id, {}, std::move(handler)});
}

void CCmdTarget::MapUpdateRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler)
{
    m_entries.push_back({CN_UPDATE_COMMAND_UI, first, last, {}, std::move(handler)});
}

void CCmdTarget::MapControl(int code, UINT id, std::function<void()> handler)
{
    m_entries.push_back({code, id, id, [h = std::move(handler)](UINT) { h(); return true; }, {}});
}
