/*
 * Applies the language font once the framework has initialised the page.
 */
#include "app/CTranslatedPage.h"

#include "app/LanguageWindows.h"

bool CTranslatedPage::TranslatedOnInitDialog()
{
    CPropertyPage::OnInitDialog();
    ApplyLanguageFont(this);
    return true;
}
