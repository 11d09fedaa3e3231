/*
 * Builds the text shown for an engine error, one part to a line: the code, a sentence chosen by
 * Describe, then the detail and the location if the report has them. An empty detail or a location
 * of 0 adds no line.
 */
#include "services/DbfErrorMessage.h"

#include "platform/base/Utf16.h"
#include "platform/dbf/DbfCodes.h"

namespace {

const wchar_t* Describe(int code)
{
    namespace dbf = qlm::dbf;
    switch (code) {
    case dbf::kErrCreate: return L"A file could not be created.";
    case dbf::kErrLock: return L"The record is not locked.";
    case dbf::kErrOpen: return L"A file could not be opened.";
    case dbf::kErrRead: return L"A file could not be read.";
    case dbf::kErrWrite: return L"A file could not be written.";
    case dbf::kErrFieldName: return L"A field is missing from the table.";
    case dbf::kErrIndex: return L"An index file is damaged.";
    case dbf::kErrTagName: return L"An index tag is missing.";
    case dbf::kErrExpression: return L"An expression is not understood.";
    case dbf::kErrRecord: return L"A record number lies outside the table.";
    // Codes without a sentence of their own still get a text, so Describe never returns null; the
    // number in the first line tells them apart.
    default: return L"The database engine failed.";
    }
}

} // namespace

std::wstring DbfErrorMessage(const qlm::CDbfErrorReport& report)
{
    std::wstring text = L"Database error ";
    text += std::to_wstring(report.code);
    text += L"\n";
    text += Describe(report.code);
    if (!report.detail.empty())
        text += L"\n" + qlm::FromUtf8(report.detail);
    // A location of 12 adds a last line "(12)".
    if (report.location != 0)
        text += L"\n(" + std::to_wstring(report.location) + L")";
    return text;
}
