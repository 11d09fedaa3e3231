#pragma once
// The splash window shown while the program starts: a borderless pop-up
// (dialog 169) holding the picture "splash.jpg" of the program folder, as
// large as the picture and centred on the screen. Creating it also measures
// the screen's scale against the size the template was drawn for.

#include "app/CPictureStatic.h"
#include "platform/framework/CDialog.h"

#include <string>

class CSplashDlg : public CDialog {
public:
    static constexpr UINT IDD = 169;
    static constexpr int IDC_PICTURE = 1653;

    // pictureFolder: the folder of "splash.jpg", ending with '/'.
    explicit CSplashDlg(std::wstring pictureFolder = {});

    void SetPictureFolder(std::wstring folder) { m_strPictureFolder = std::move(folder); }

    // The window as created from the template against the 446 x 345 pixels
    // it was drawn for; 1.0 until the window is made.
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;

    CPictureStatic m_picture;

protected:
    bool OnInitDialog() override;

private:
    std::wstring m_strPictureFolder;
};
