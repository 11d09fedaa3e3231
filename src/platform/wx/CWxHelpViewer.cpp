/*
 * Shows help topics by splitting each into a book and a page, loading the book into a controller
 * that is kept until another book is asked for, and displaying the page there.
 */
#include "platform/wx/CWxHelpViewer.h"

#include "platform/wx/CWxHtmlPageFilter.h"

#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>

CWxHelpViewer::CWxHelpViewer()
{
    CWxHtmlPageFilter::Register();
}

CWxHelpViewer::~CWxHelpViewer() = default;

void CWxHelpViewer::SplitTopic(const std::wstring& topic, std::wstring& book, std::wstring& page)
{
    // "a.hhp::/p.htm#x" gives the book "a.hhp" and the page "p.htm#x". Without "::" the whole
    // topic is the book.
    const std::size_t mark = topic.find(L"::");
    book = topic.substr(0, mark);
    page.clear();
    if (mark == std::wstring::npos)
        return;
    page = topic.substr(mark + 2);
    while (!page.empty() && (page.front() == L'/' || page.front() == L'\\'))
        page.erase(0, 1);
}

bool CWxHelpViewer::Show(const std::wstring& topic)
{
    std::wstring book;
    std::wstring page;
    SplitTopic(topic, book, page);
    if (!m_pController || book != m_strBook) {
        auto controller = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
        if (!wxFileName::FileExists(book) || !controller->AddBook(wxFileName(book), false))
            return false;
        // Replaced only once the new book has loaded, so a failed topic leaves the open book in
        // use.
        m_pController = std::move(controller);
        m_strBook = book;
    }
    if (page.empty())
        return m_pController->DisplayContents();
    // The page is shown without its anchor first, then loaded again with it.
    const std::size_t hash = page.find(L'#');
    if (!m_pController->Display(page.substr(0, hash)))
        return false;
    if (hash != std::wstring::npos)
        if (wxHtmlHelpWindow* window = m_pController->GetHelpWindow()) {
            wxHtmlWindow* html = window->GetHtmlWindow();
            html->LoadPage(html->GetOpenedPage() + L"#" + page.substr(hash + 1));
        }
    return true;
}
