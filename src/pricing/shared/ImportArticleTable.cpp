/*
 * Runs an article import from the choice of a file to the closing message. The settings and the
 * chosen path go into one call of the importer, and its result is turned into a message by a
 * separate mapping. Without the application object it answers false and shows nothing.
 */
#include "pricing/shared/ImportArticleTable.h"

#include "services/CLanguageUi.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CFileDialog.h"
#include "platform/core/CommonDialogFlags.h"
#include "platform/core/MessageBoxFlags.h"

namespace {

// Both letter cases: the host's filters match names as they are written.
const std::wstring kFilter = L"ARTICLE.DBU|ARTICLE.DBU;Article.dbu;article.dbu|"
                             L"*.TXT|*.TXT;*.txt|*.CSV|*.CSV;*.csv||";

} // namespace

unsigned ArticleImportMessage(ArticleImportResult result)
{
    // No default case, so that a compiler can warn about a result added without a message. The two
    // results that only break share the text returned at the end, and so would a value outside the
    // enumeration.
    switch (result) {
    case ArticleImportResult::Done:
        return kIdsImportDone;
    case ArticleImportResult::FileUnreadable:
        return kIdsImportFileUnreadable;
    case ArticleImportResult::NothingWritten:
        return kIdsImportNothingWritten;
    case ArticleImportResult::TableUnreadable:
        return kIdsImportTableUnreadable;
    case ArticleImportResult::NotATable:
        return kIdsImportNotATable;
    case ArticleImportResult::IndexFailed:
    case ArticleImportResult::ReplaceFailed:
        break;
    }
    return kIdsImportNotReplaced;
}

bool ImportArticleTable(int priceList, int referencesMode)
{
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app)
        return false;
    CFileDialog dialog(true, {}, {}, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, kFilter,
                       app->m_pMainWnd);
    dialog.m_ofn.initialDir = app->m_strMyDocuments;
    // Cancelling answers false like a failed import, but without a message, so a caller cannot
    // tell the two apart.
    if (dialog.DoModal() != IDOK)
        return false;
    CArticleImportOptions options;
    options.priceList = priceList;
    options.referencesMode = referencesMode;
    options.designLanguage = CArticleImport::DesignLanguage(app->GetSetting(L"Database", L"LANG_DESIGN", L"1"));
    options.extraSeparators = app->GetSetting(L"Ref", L"TxtSep", L"");
    app->BeginWaitCursor();
    CArticleImport import(app->m_code4, app->m_strPartnumDir);
    const ArticleImportResult result = import.ImportFile(dialog.GetPathName(), options);
    // Ended before the message box opens, so that the user does not answer it under a wait cursor.
    app->EndWaitCursor();
    const bool done = result == ArticleImportResult::Done;
    theLanguageUi.MessageBoxId(ArticleImportMessage(result), MB_OK | (done ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    return done;
}
