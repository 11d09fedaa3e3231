#pragma once
// What a document asks of the template that made it and owns it (CDocTemplate
// is one): the extension its files take, and letting go of it when it closes.

#include <string>

class CDocument;

class CDocumentSite {
public:
    // The extension of the template's files with its dot (".txt"); empty
    // when the template names none.
    virtual std::wstring GetFileExtension() const = 0;
    // Takes the document out of the template, which deletes it.
    virtual void ReleaseDocument(CDocument* doc) = 0;

protected:
    ~CDocumentSite() = default;
};
