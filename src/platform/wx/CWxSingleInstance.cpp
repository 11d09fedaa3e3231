/*
 * Decides whether this process is the first copy, using a lock file, and lets later copies reach
 * it over a wx IPC socket. The server hands its callback to a connection for each accepted client,
 * and an execute on that connection queues the callback on the application's event loop. Claim
 * takes the lock before it touches the socket, so a copy that finds the lock held acts as client
 * and the other as server.
 */
#include "platform/wx/CWxSingleInstance.h"

#include <wx/app.h>
#include <wx/ipc.h>
#include <wx/snglinst.h>

namespace {

// The first copy's end of a request: every execute asks it to come to the front.
class CRaiseConnection : public wxConnection {
public:
    explicit CRaiseConnection(std::function<void()> raise) : m_raise(std::move(raise)) {}

    bool OnExecute(const wxString&, const void*, size_t, wxIPCFormat) override
    {
        if (m_raise && wxTheApp)
            wxTheApp->CallAfter(m_raise); // not inside the socket's event
        return true;
    }

private:
    std::function<void()> m_raise;
};

class CRaiseServer : public wxServer {
public:
    explicit CRaiseServer(std::function<void()> raise) : m_raise(std::move(raise)) {}

    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        // Returning null refuses a client that asks for another topic.
        if (topic != CWxSingleInstance::kRaiseTopic)
            return nullptr;
        return new CRaiseConnection(m_raise);
    }

private:
    std::function<void()> m_raise;
};

} // namespace

CWxSingleInstance::CWxSingleInstance() = default;

CWxSingleInstance::~CWxSingleInstance() = default;

CHost::InstanceClaim CWxSingleInstance::Claim(const std::wstring& name, const std::wstring& folder,
                                              std::function<void()> raise)
{
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    if (!checker->Create(name + L".lock", folder))
        return CHost::InstanceClaim::failed;
    const std::wstring socketPath = folder + name + L".sock";
    if (checker->IsAnotherRunning()) {
        AskToRaise(socketPath);
        return CHost::InstanceClaim::otherRunning;
    }
    // The lock lasts as long as the checker, so the member holds it for this object's lifetime; a
    // later copy's checker dies on return.
    m_pChecker = std::move(checker);
    auto server = std::make_unique<CRaiseServer>(std::move(raise));
    if (server->Create(socketPath))
        m_pServer = std::move(server);
    return CHost::InstanceClaim::first;
}

void CWxSingleInstance::AskToRaise(const std::wstring& socketPath)
{
    wxClient client;
    wxConnectionBase* connection = client.MakeConnection(L"localhost", socketPath, kRaiseTopic);
    if (!connection)
        return;
    // The topic doubles as the command text, which OnExecute ignores.
    connection->Execute(kRaiseTopic);
    connection->Disconnect();
    delete connection;
}
