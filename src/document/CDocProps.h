#pragma once
// The project properties of a design document or a pricing window.

#include "document/CObjWithProp.h"

class CSettingsAccess;

class CDocProps : public CObjWithProp {
public:
    // The settings in which saving keeps the highest project number; without
    // them saving leaves the project number alone.
    void SetSettings(CSettingsAccess* settings) { m_pSettings = settings; }

    // The property record; when storing, a project number "NumAff" above
    // [User] NumAff becomes the new [User] NumAff.
    void Serialize(CArchive& ar) override;

private:
    void RecordProjectNumber();

    CSettingsAccess* m_pSettings = nullptr;
};
