/*
 * Implements reading, copying and blank-padded assignment on top of the virtual calls a subclass
 * supplies, chiefly Ptr, PtrConst and Len. Reads take their length from Len, so a subclass that
 * overrides it needs no terminator after its bytes. Writes ask LockCheck first, and a refusal goes
 * to ReportError.
 */
#include "services/CDbfString.h"

#include "services/DbfText.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/DbfCodes.h"

#include <cstring>

namespace {

constexpr long kLocationGetLong = 60031;
constexpr long kLocationAssign = 60039;
constexpr long kLocationFill = 60057;

} // namespace

CDbfString::~CDbfString() = default;

int CDbfString::ReportError(int code, long location) const
{
    return qlm::CDbfContext::ReportDefault(ErrorContext(), code, location);
}

char* CDbfString::GetBuffer()
{
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(kBufferSize); // zeroed
    return m_buffer.get();
}

long CDbfString::GetLong() const
{
    const char* p = PtrConst();
    if (!p) {
        ReportError(qlm::dbf::kErrNullValue, kLocationGetLong);
        return 0;
    }
    // As the engine reads a number: blanks, a sign, then digits.
    const unsigned n = Len();
    unsigned i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+'))
        negative = p[i++] == '-';
    // Reading stops at the first character that is not a digit: "  -12.7" gives -12, and a blank
    // value gives 0.
    long value = 0;
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i)
        value = value * 10 + (p[i] - '0');
    return negative ? -value : value;
}

unsigned CDbfString::Len() const
{
    const char* p = PtrConst();
    return p ? static_cast<unsigned>(std::strlen(p)) : 0;
}

const wchar_t* CDbfString::Str()
{
    char* buffer = GetBuffer();
    CopyTo(buffer, kBufferSize);
    return AnsiToWide(buffer, 0);
}

unsigned CDbfString::CopyTo(char* destination, unsigned size) const
{
    if (size == 0)
        return 0;
    const unsigned length = Len();
    // One byte is kept for the terminator: with a size of 4, a value of 10 bytes yields 3.
    const unsigned n = length < size ? length : size - 1;
    const char* p = PtrConst();
    if (p && n > 0)
        std::memcpy(destination, p, n);
    destination[n] = '\0';
    return n;
}

int CDbfString::AssignStr(const char* text)
{
    return AssignBytes(text, text ? static_cast<unsigned>(std::strlen(text)) : 0);
}

int CDbfString::AssignBytes(const char* bytes, unsigned count)
{
    if (!bytes)
        return ReportError(qlm::dbf::kErrNullValue, kLocationAssign);
    if (LockCheck() != 0)
        return ReportError(qlm::dbf::kErrLock, kLocationAssign);
    Changed();
    SetLen(count);
    // SetLen may refuse, as the base version does, so the length is read again. With a fixed
    // length of 5, 3 bytes are followed by 2 blanks, while 7 bytes are cut to 5 and -1 is
    // returned.
    const unsigned length = Len();
    if (length > count)
        Fill(' ');
    char* p = Ptr();
    if (p) {
        const unsigned n = count < length ? count : length;
        std::memcpy(p, bytes, n);
    }
    return count > length ? -1 : 0;
}

void CDbfString::Fill(char character)
{
    if (LockCheck() != 0) {
        ReportError(qlm::dbf::kErrLock, kLocationFill);
        return;
    }
    char* p = Ptr();
    if (!p)
        return;
    Changed();
    const unsigned length = Len();
    std::memset(p, character, length);
    // The terminator needs room past the value; the base Maximum equals Len, so there the next
    // byte is left alone.
    if (Maximum() > length)
        p[length] = '\0';
}
