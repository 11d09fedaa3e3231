#include "app/CTranslatedPage.h"

#include "app/CLanguageUi.h"

bool CTranslatedPage::TranslatedOnInitDialog()
{
    CPropertyPage::OnInitDialog();
    theLanguageUi.ApplyToWindow(this);
    return true;
}
