// How the document finds the application's design services: always those of
// the current application, whichever application that is now, never those of
// an application that has gone, even when a new one lives where it lived.

#include "document/CDesignApp.h"
#include "platform/framework/CWinApp.h"
#include "support/DesignTestApp.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>

namespace {

using qlm::test::CDesignTestApp;

// An application without design services (a tool, another program).
class CPlainApp : public CWinApp {
public:
    CPlainApp() : CWinApp(L"Plain") {}
};

// Room for one application at a time, so that the next one is made at the
// same address as the last.
class CAppPlace {
public:
    template <class App>
    App& Make()
    {
        static_assert(sizeof(App) <= kSize);
        App* app = new (m_bytes) App();
        m_destroy = [](void* p) { static_cast<App*>(p)->~App(); };
        m_pApp = app;
        return *app;
    }
    void Destroy()
    {
        if (m_pApp)
            m_destroy(m_pApp);
        m_pApp = nullptr;
    }
    ~CAppPlace() { Destroy(); }

private:
    static constexpr std::size_t kSize = sizeof(CDesignTestApp) + sizeof(CPlainApp);
    alignas(std::max_align_t) unsigned char m_bytes[kSize];
    void* m_pApp = nullptr;
    void (*m_destroy)(void*) = nullptr;
};

TEST(DesignAppTest, NoApplicationHasNoDesignServices)
{
    ASSERT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(CDesignApp::Get(), nullptr);
}

TEST(DesignAppTest, AnApplicationWithoutDesignServicesHasNone)
{
    CPlainApp plain;
    EXPECT_EQ(CDesignApp::Get(), nullptr);
    EXPECT_EQ(CDesignApp::Get(), nullptr);
}

TEST(DesignAppTest, TheServicesFollowTheCurrentApplication)
{
    CDesignTestApp outer;
    EXPECT_EQ(CDesignApp::Get(), &outer);
    {
        auto inner = std::make_unique<CDesignTestApp>();
        EXPECT_EQ(CDesignApp::Get(), inner.get());
        {
            CPlainApp plain;
            EXPECT_EQ(CDesignApp::Get(), nullptr);
        }
        EXPECT_EQ(CDesignApp::Get(), inner.get());
    }
    EXPECT_EQ(CDesignApp::Get(), &outer);
}

TEST(DesignAppTest, AnApplicationMadeWhereADeadOneLivedIsAskedAfresh)
{
    CAppPlace place;
    CDesignTestApp& first = place.Make<CDesignTestApp>();
    const void* address = static_cast<CWinApp*>(&first);
    ASSERT_EQ(CDesignApp::Get(), &first);
    place.Destroy();
    EXPECT_EQ(CDesignApp::Get(), nullptr);

    // A plain application at the dead one's address has no services.
    CPlainApp& plain = place.Make<CPlainApp>();
    ASSERT_EQ(static_cast<const void*>(&plain), address);
    EXPECT_EQ(CDesignApp::Get(), nullptr);
    place.Destroy();

    // A design application there again has its own.
    CDesignTestApp& second = place.Make<CDesignTestApp>();
    ASSERT_EQ(static_cast<const void*>(static_cast<CWinApp*>(&second)), address);
    EXPECT_EQ(CDesignApp::Get(), &second);
    second.m_nBoxDebord = 17;
    EXPECT_EQ(CDesignApp::Get()->GetBoxDebord(), 17);
}

} // namespace
