#include "app/CTranslatedPage.h"

#include "services/CLanguageUi.h"

bool CTranslatedPage::TranslatedOnInitDialog()
{
    CPropertyPage::OnInitDialog();
    theLanguageUi.ApplyToWindow(this);
    return true;
}
