#pragma once
// One running copy of the program per user: a lock file and a local socket
// in a folder. The first copy holds the lock and listens on the socket; a
// later copy finds the lock taken, asks the first through the socket to come
// to the front, and is told to end.

#include "platform/framework/CHost.h"

#include <functional>
#include <memory>
#include <string>

class wxSingleInstanceChecker;
class wxServerBase;

class CWxSingleInstance {
public:
    CWxSingleInstance();
    ~CWxSingleInstance();
    CWxSingleInstance(const CWxSingleInstance&) = delete;
    CWxSingleInstance& operator=(const CWxSingleInstance&) = delete;

    // The lock "<name>.lock" and the socket "<name>.sock" in folder (which
    // ends with '/'). raise runs on the user-interface thread when a later
    // copy asks. A copy that holds the lock but cannot listen still counts
    // as the first: later copies then end without raising it.
    CHost::InstanceClaim Claim(const std::wstring& name, const std::wstring& folder, std::function<void()> raise);

    // The request a later copy sends.
    static constexpr const char* kRaiseTopic = "raise";

private:
    static void AskToRaise(const std::wstring& socketPath);

    std::unique_ptr<wxSingleInstanceChecker> m_pChecker;
    std::unique_ptr<wxServerBase> m_pServer;
};
