#pragma once
// The projects-folder page of the options sheet: the folder shown read-only,
// chosen with the folder browser.

#include "app/CTranslatedPage.h"

#include <string>

class CPageDir : public CTranslatedPage {
public:
    static constexpr UINT IDD = 30738;
    static constexpr int IDC_LABEL = 1070;
    static constexpr int IDC_FOLDER = 1483;
    static constexpr int IDC_BROWSE = 1484;

    CPageDir();

    std::wstring m_strProjects;

protected:
    bool OnInitDialog() override;

private:
    void OnBrowse();
};
