/*
 * Measures the screen's scale, then fits the window to its picture. The measuring comes first
 * because the later MoveWindow replaces the size the template gave.
 */
#include "app/CSplashDlg.h"

CSplashDlg::CSplashDlg(std::wstring pictureFolder) : m_strPictureFolder(std::move(pictureFolder)) {}

bool CSplashDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect created;
    GetWindowRect(&created);
    // The factors are 1/446 and 1/345, so a window created 669 pixels wide gives 1.5.
    m_fScaleX = static_cast<float>(created.Width() * 0.0022421526);
    m_fScaleY = static_cast<float>(created.Height() * 0.0028985508);
    SubclassDlgItem(IDC_PICTURE, &m_picture);
    m_picture.LoadPicture(m_strPictureFolder + L"splash.jpg");
    int width = 0;
    int height = 0;
    m_picture.GetPictureSize(width, height);
    // The picture first: a window cannot become smaller than its child.
    m_picture.MoveWindow(0, 0, width, height);
    MoveWindow(0, 0, width, height);
    CenterWindow();
    return true;
}
