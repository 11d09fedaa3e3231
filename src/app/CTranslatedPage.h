#pragma once
// A property page shown in the language font: TranslatedOnInitDialog runs
// the framework's initialisation and then gives the page and its controls
// the language font. The option pages and the property pages build on it.

#include "platform/framework/CPropertyPage.h"

class CTranslatedPage : public CPropertyPage {
public:
    using CPropertyPage::CPropertyPage;

protected:
    // The framework's initialisation (the members shown), then the language
    // font on the page and every control; answers true (the framework
    // places the focus).
    bool TranslatedOnInitDialog();
};
