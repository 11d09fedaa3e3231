#pragma once
// The first page of every run: its name and a free comment.

#include "properties/CPropPage.h"

#include <string>

class CRunNamePage : public CPropPage {
public:
    static constexpr UINT kTemplate = 161;
    static constexpr int kName = 1006;
    static constexpr int kComment = 1017;

    explicit CRunNamePage(CRun* run);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::wstring m_strName;
    std::wstring m_strComment;
};
