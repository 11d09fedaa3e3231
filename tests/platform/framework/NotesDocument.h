#pragma once
// A small document type for the tests of documents, views and frames: a list
// of text lines stored as a count and archive strings after a marker, and a
// view that records what the framework asks of it.

#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/core/CDocument.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace notes {

constexpr UINT kTemplateId = 30100;
constexpr std::uint16_t kMarker = 0x4E54;
// The document-type string of the notes template.
inline const wchar_t* const kDocStrings = L"\nNotes\nNotes\nNote files (*.nts)\n.nts\nNotes.Document\nNotes Document";
// A template whose document-type string gives no document name.
constexpr UINT kUnnamedTemplateId = 30101;
inline const wchar_t* const kUnnamedDocStrings = L"\n\nNotes\nNote files (*.nts)\n.nts\nNotes.Document\nNotes Document";

// Everything the views and documents of one test did, in order.
using Log = std::vector<std::wstring>;

class CNotesDoc : public CDocument {
public:
    void AddLine(const std::wstring& line)
    {
        m_lines.push_back(line);
        SetModifiedFlag();
        UpdateAllViews(nullptr, 1);
    }
    const std::vector<std::wstring>& Lines() const { return m_lines; }

    void DeleteContents() override { m_lines.clear(); }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << kMarker << static_cast<std::uint32_t>(m_lines.size());
            for (const std::wstring& line : m_lines)
                ar << line;
            return;
        }
        std::uint16_t marker = 0;
        std::uint32_t count = 0;
        ar >> marker;
        if (marker != kMarker)
            ThrowArchiveException(CArchiveException::badFormat);
        ar >> count;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::wstring line;
            ar >> line;
            m_lines.push_back(line);
        }
    }

    // Set by a test: the files the document reads and writes come from here.
    std::function<std::unique_ptr<CFile>(const std::wstring&, unsigned, CFileException*)> fileMaker;

    std::unique_ptr<CFile> GetFile(const std::wstring& path, unsigned flags, CFileException* error) override
    {
        return fileMaker ? fileMaker(path, flags, error) : CDocument::GetFile(path, flags, error);
    }

private:
    std::vector<std::wstring> m_lines;
};

class CNotesView : public CView {
public:
    explicit CNotesView(Log* log = nullptr, std::wstring name = L"view") : m_log(log), m_name(std::move(name)) {}

    void OnInitialUpdate() override
    {
        Record(L"initial");
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        Record(L"update " + std::to_wstring(hint) + (sender ? L" from a view" : L""));
        CView::OnUpdate(sender, hint, object);
    }

private:
    void Record(const std::wstring& what)
    {
        if (m_log)
            m_log->push_back(m_name + L": " + what);
    }

    Log* m_log;
    std::wstring m_name;
};

// A file that fails like a full disk once it has taken `limit` bytes.
class CFailingFile : public CFile {
public:
    explicit CFailingFile(std::size_t limit) : m_limit(limit) {}
    void Write(const void* buffer, std::size_t count) override
    {
        if (m_written + count > m_limit) {
            const std::size_t part = m_limit - m_written;
            CFile::Write(buffer, part);
            m_written = m_limit;
            ThrowFileException(CFileException::diskFull, GetFilePath());
        }
        CFile::Write(buffer, count);
        m_written += count;
    }

private:
    std::size_t m_limit;
    std::size_t m_written = 0;
};

// The application of the tests: a string table with the template's texts.
class CNotesApp : public CWinApp {
public:
    CNotesApp() : CWinApp(L"Notes") {}
    std::wstring LoadResourceString(UINT id) const override
    {
        if (id == kTemplateId)
            return kDocStrings;
        if (id == kUnnamedTemplateId)
            return kUnnamedDocStrings;
        // The framework's prompts in its own words, whatever the program's
        // string table holds for them.
        if (std::wstring text = AfxDefaultFrameworkText(id); !text.empty())
            return text;
        return CWinApp::LoadResourceString(id);
    }
};

} // namespace notes
