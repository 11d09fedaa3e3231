#pragma once
// The property window as the objects it shows see it. The one property
// window attaches itself while it exists; objects tell it to show them
// (msgShow) or that they are going away (msgGone) through Notify.

class CObjWithProp;

class CPropWindowLink {
public:
    enum Message { msgShow = 1025, msgGone = 1026, msgPostShow = 1027 };

    // Sends the message to the attached window with the object; 0 when no
    // window is attached, else the window's answer.
    static int Notify(CObjWithProp* object, int message);
    // The window that receives the messages from now on (null: none).
    static void Attach(CPropWindowLink* window);
    static CPropWindowLink* Attached();
    // Closes the attached window unless it is pinned (its stay-visible
    // option is on); nothing without a window.
    static void CloseIfNotPinned();
    // Shows the attached window (or gives it the focus); nothing without a
    // window.
    static void Show();

protected:
    ~CPropWindowLink() = default;
    virtual int OnNotify(CObjWithProp* object, int message) = 0;
    virtual void OnCloseIfNotPinned() {}
    virtual void OnShow() {}
};
