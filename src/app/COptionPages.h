#pragma once
// The pages of the Options sheet for one showing, with the application's
// settings copied into them before the sheet shows (Fill) and written back
// after OK (Store): the settings file's keys in their text forms and the
// application's fields of the same settings. A page never shown writes back
// what it was given; after Cancel the caller calls nothing and nothing is
// written. The design child frame gets all nine pages, the reference
// pricing window five and the linear one four.

#include "app/CPageColors.h"
#include "app/CPageDesign.h"
#include "app/CPageDesignLang.h"
#include "app/CPageDir.h"
#include "app/CPageEtiq.h"
#include "app/CPageHbaseCat.h"
#include "app/CPageLangue.h"
#include "app/CPageRegl.h"
#include "app/CPageUser.h"

#include <string>

class CPropertySheet;
class CQuillmarApp;

class COptionPages {
public:
    // design: the sheet of a design child frame (all nine pages);
    // otherwise designLanguage adds the designation-language page (the
    // reference pricing window).
    COptionPages(CQuillmarApp& app, bool design, bool designLanguage);

    // Adds the pages to the sheet, fills them and shows the sheet modally;
    // after OK stores them. Answers the sheet's result.
    int ShowIn(CPropertySheet& sheet);
    // Adds the pages to the sheet in their order.
    void AddPages(CPropertySheet& sheet);
    // Copies the settings into the pages.
    void Fill();
    // After OK: writes the pages back into the settings file and the
    // application. Catalogue names are stored only when one changed (and
    // with a design frame the catalogue menu is rebuilt).
    void Store();
    // The catalogue page changed a name.
    bool CatalogueNamesChanged() const { return m_pageCat.m_bModified != 0; }
    bool HasDesignPages() const { return m_bDesign; }

    // A fraction as the steps page shows it: fraction x 100 + 0.5, truncated;
    // a value that is no finite number gives the default, others are held
    // to 0 .. 1000 first (the page refuses what lies outside 1 to 200).
    static int ToPercent(double fraction, int defaultPercent);
    // A percentage as stored: percent x 0.01 in single precision.
    static float ToFraction(int percent);

    CPageLangue m_pageLangue;
    CPageUser m_pageUser;
    CPageColors m_pageColors;
    CPageRegl m_pageRegl;
    CPageDesign m_pageDesign;
    CPageEtiq m_pageEtiq;
    CPageDesignLang m_pageDesignLang;
    CPageHbaseCat m_pageCat;
    CPageDir m_pageDir;

private:
    void FillDesign();
    void StoreLanguage();
    void StoreUser();
    void StoreCatalogues();
    void StoreDesign();
    void StoreLabels();
    void StoreColours();

    CQuillmarApp& m_app;
    bool m_bDesign;
    bool m_bDesignLanguage;
};
