/*
 * Turns picture names into bitmaps and keeps them in two parallel lists, one owning the bitmaps
 * and the other holding the pointers handed out as a table. A table taken earlier is no longer
 * valid after another Load.
 */
#include "properties/CPagePictures.h"

#include "app/CQuillmarApp.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CHost.h"

CPagePictures::CPagePictures() = default;

CPagePictures::~CPagePictures() = default;

void CPagePictures::Load(const std::vector<std::wstring>& names)
{
    m_pointers.clear();
    m_bitmaps.clear();
    const CQuillmarApp* app = CQuillmarApp::Get();
    CHost* host = CHost::Current();
    for (const std::wstring& name : names) {
        const CImage* image = app ? app->FindImage(name) : nullptr;
        auto bitmap = std::make_unique<CBitmap>();
        const bool made = image && image->HasBitmap() && host && host->DecodePicture(image->Bitmap(), *bitmap);
        m_pointers.push_back(made ? bitmap.get() : nullptr);
        // A bitmap that could not be filled is kept too, so an index means the same name in both
        // lists.
        m_bitmaps.push_back(std::move(bitmap));
    }
}

CBitmap** CPagePictures::Table() { return m_pointers.empty() ? nullptr : m_pointers.data(); }
