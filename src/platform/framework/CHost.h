#pragma once
// The platform under the framework: the wx host shows real windows, the
// headless host keeps everything in memory for tests. Exactly one host is
// current while the program (or a test) runs; it registers itself on
// construction and leaves on destruction.

class CDialogServices;

class CHost {
public:
    CHost();
    virtual ~CHost();
    CHost(const CHost&) = delete;
    CHost& operator=(const CHost&) = delete;

    // The current host; null before one is made.
    static CHost* Current();

    virtual CDialogServices& Dialogs() = 0;

private:
    CHost* m_pPrevious = nullptr;
};

// The current host; throws std::logic_error when there is none.
CHost& AfxGetHost();
