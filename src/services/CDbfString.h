#pragma once
// A field value or a text as the table readers see it: bytes with a
// length, shown as wide text, assigned from bytes with blank padding.
// Errors go through the engine's error routine with the location numbers
// of the operation that failed.

#include <cstddef>
#include <memory>

namespace qlm {
class CDbfContext;
}

class CDbfString {
public:
    static constexpr std::size_t kBufferSize = 257;

    CDbfString() = default;
    virtual ~CDbfString();
    CDbfString(const CDbfString&) = delete;
    CDbfString& operator=(const CDbfString&) = delete;

    virtual long GetLong() const;
    virtual void Changed() {}
    virtual int Decimals() const { return 0; }
    virtual int IsBinary() const { return 0; }
    virtual unsigned Len() const;
    virtual unsigned LenConst() const { return Len(); }
    virtual int LockCheck() { return 0; }
    virtual unsigned Maximum() const { return Len(); }
    virtual char* Ptr() = 0;
    virtual const char* PtrConst() const = 0;
    // The value as wide text in a buffer that the next conversion overwrites.
    virtual const wchar_t* Str();
    virtual int SetLen(unsigned) { return -1; }
    virtual int SetMax(unsigned) { return -1; }

    // The conversion buffer (kBufferSize bytes), made on first use.
    char* GetBuffer();
    // Copies the value with a terminator; returns the bytes copied.
    unsigned CopyTo(char* destination, unsigned size) const;
    int AssignStr(const char* text);
    // Assigns bytes, padding a shorter value with blanks; 0, or -1 when
    // the bytes were cut to the value's length.
    int AssignBytes(const char* bytes, unsigned count);
    void Fill(char character);

protected:
    // The engine context errors are reported through (none: the default routine).
    virtual qlm::CDbfContext* ErrorContext() const { return nullptr; }
    int ReportError(int code, long location) const;

private:
    std::unique_ptr<char[]> m_buffer;
};
