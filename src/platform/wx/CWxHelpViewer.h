#pragma once
// The program's help: a book of HTML pages described by a help project
// file (".hhp"), shown in the toolkit's help window. A topic names the book,
// then "::/" and a page (with an optional "#anchor"); the book alone opens
// at its start page.

#include <memory>
#include <string>

class wxHtmlHelpController;

class CWxHelpViewer {
public:
    CWxHelpViewer();
    ~CWxHelpViewer();
    CWxHelpViewer(const CWxHelpViewer&) = delete;
    CWxHelpViewer& operator=(const CWxHelpViewer&) = delete;

    // False when the book cannot be read.
    bool Show(const std::wstring& topic);

    // The book's path and the page of a topic ("" for the start page).
    static void SplitTopic(const std::wstring& topic, std::wstring& book, std::wstring& page);

    // The help window while it is open (tests).
    wxHtmlHelpController* Controller() const { return m_pController.get(); }

private:
    std::unique_ptr<wxHtmlHelpController> m_pController;
    std::wstring m_strBook;
};
