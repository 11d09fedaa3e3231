#pragma once
// Waits, pumping the toolkit's events, until the X server has exposed a
// window being shown: its first paint comes once the window manager has
// mapped and decorated it, so its client size is then the one it keeps.
// Until then a window under a window manager is still being resized (wx
// takes the decorations from the size asked for) and a context drawn on it
// paints nothing the screen shows.
//
//     ExposedWindow exposed(*frame);   // before the window is shown
//     frame->Show();
//     ASSERT_TRUE(exposed.Wait());

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>

namespace qlm::test {

class ExposedWindow {
public:
    explicit ExposedWindow(wxWindow& window) : m_window(window)
    {
        m_window.Bind(wxEVT_PAINT, &ExposedWindow::OnPaint, this);
    }
    ~ExposedWindow() { m_window.Unbind(wxEVT_PAINT, &ExposedWindow::OnPaint, this); }
    ExposedWindow(const ExposedWindow&) = delete;
    ExposedWindow& operator=(const ExposedWindow&) = delete;

    // False when no paint came within the limit.
    bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_exposed && std::chrono::steady_clock::now() < end) {
            wxTheApp->Yield(true);
            if (!m_exposed)
                wxMilliSleep(5);
        }
        return m_exposed;
    }

private:
    void OnPaint(wxPaintEvent& event)
    {
        m_exposed = true;
        event.Skip();
    }

    wxWindow& m_window;
    bool m_exposed = false;
};

} // namespace qlm::test
