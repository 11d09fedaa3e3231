/*
 * Converts between 8-bit and wide text, through tables where one byte is one character and through
 * iconv otherwise. The constructor probes all 256 byte values one by one, which fills a
 * byte-to-character table and its reverse; a single lead byte among them marks the page as
 * multi-byte. Single-byte pages then use only the tables, which do not change after construction
 * and are read without a lock. Multi-byte pages keep two iconv descriptors, and both directions
 * take one mutex because a descriptor carries conversion state between calls.
 */
#include "platform/base/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace qlm {

// iconv_open reports failure as -1 cast to iconv_t, so that value stands for a descriptor that is
// not open and the destructor passes over it.
struct CCodePage::Iconv {
    iconv_t toWide = reinterpret_cast<iconv_t>(-1);
    iconv_t fromWide = reinterpret_cast<iconv_t>(-1);
    mutable std::mutex lock;
    ~Iconv()
    {
        if (toWide != reinterpret_cast<iconv_t>(-1))
            iconv_close(toWide);
        if (fromWide != reinterpret_cast<iconv_t>(-1))
            iconv_close(fromWide);
    }
};

namespace {

// The iconv name for the encoding of wchar_t itself, so converted bytes can be stored straight
// into wchar_t buffers.
const char* const kWideName = "WCHAR_T";

enum class ByteResult { converted, undefined, leadByte };

// Converts one byte through iconv: a character, a byte the page does not
// define, or the lead byte of a multi-byte sequence.
ByteResult ConvertByte(iconv_t cd, unsigned char byte, wchar_t& result)
{
    // Puts the descriptor back into its initial state, so that nothing left from the previous byte
    // affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(byte)};
    wchar_t out[2] = {0, 0};
    char* inPtr = in;
    std::size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof(out);
    errno = 0;
    // EINVAL means that the input ended inside a sequence, which for a single byte makes it a lead
    // byte. Other errors count as undefined.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return errno == EINVAL ? ByteResult::leadByte : ByteResult::undefined;
    // Exactly one wide character must come out: with a 4-byte wchar_t, 4 of the 8 bytes of room
    // must be left.
    if (inLeft != 0 || outLeft != sizeof(out) - sizeof(wchar_t))
        return ByteResult::undefined;
    result = out[0];
    return ByteResult::converted;
}

std::string PageFromEnvironment(const char* variable, const char* fallback)
{
    // A variable that is set but empty counts as unset.
    const char* value = std::getenv(variable);
    return (value && *value) ? value : fallback;
}

} // namespace

CCodePage::CCodePage(std::string name) : m_name(std::move(name))
{
    iconv_t cd = iconv_open(kWideName, m_name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // m_singleByte keeps its default of true on this path, so the fallback works from the
        // tables and opens no descriptors below.
        m_name = "ISO-8859-1";
        for (int b = 0; b < 256; ++b)
            m_toWide[static_cast<std::size_t>(b)] = static_cast<wchar_t>(b);
    } else {
        for (int b = 0; b < 256; ++b) {
            wchar_t wc = 0;
            const ByteResult result = ConvertByte(cd, static_cast<unsigned char>(b), wc);
            // Bytes a single-byte page leaves undefined map to the character of
            // the same code, as the platform's own conversion does.
            m_toWide[static_cast<std::size_t>(b)] = result == ByteResult::converted ? wc : static_cast<wchar_t>(b);
            // One lead byte is enough to send all text through iconv; the table entry it was just
            // given is then not used by ToWide.
            if (result == ByteResult::leadByte)
                m_singleByte = false;
        }
        iconv_close(cd);
    }
    // Runs downwards so that, where several bytes map to the same character, the lowest byte is
    // stored last and wins.
    for (int b = 255; b >= 0; --b)
        m_fromWide[m_toWide[static_cast<std::size_t>(b)]] = static_cast<unsigned char>(b);
    if (!m_singleByte) {
        m_iconv = std::make_unique<Iconv>();
        m_iconv->toWide = iconv_open(kWideName, m_name.c_str());
        m_iconv->fromWide = iconv_open(m_name.c_str(), kWideName);
    }
}

// Defined here because deleting m_iconv needs the complete Iconv type, which the header only
// declares.
CCodePage::~CCodePage() = default;

std::wstring CCodePage::ToWide(std::string_view bytes) const
{
    std::wstring out;
    if (m_singleByte) {
        out.resize(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[i] = m_toWide[static_cast<unsigned char>(bytes[i])];
        return out;
    }
    std::lock_guard<std::mutex> guard(m_iconv->lock);
    iconv(m_iconv->toWide, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> in(bytes.begin(), bytes.end());
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    std::vector<wchar_t> buffer(in.size() + 1);
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer.data());
        std::size_t outLeft = buffer.size() * sizeof(wchar_t);
        std::size_t rc = iconv(m_iconv->toWide, &inPtr, &inLeft, &outPtr, &outLeft);
        // Takes what was converted before any stop, so the characters ahead of a bad byte are
        // kept. E2BIG only means that the buffer is full, and the next round fills it again from
        // its start.
        out.append(buffer.data(), (buffer.size() * sizeof(wchar_t) - outLeft) / sizeof(wchar_t));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An invalid or cut sequence: keep the byte as its own code and go on.
            out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*inPtr)));
            ++inPtr;
            --inLeft;
        }
    }
    return out;
}

std::string CCodePage::FromWide(std::wstring_view text, bool* lossy) const
{
    bool lost = false;
    std::string out;
    if (m_singleByte) {
        out.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            auto it = m_fromWide.find(text[i]);
            if (it == m_fromWide.end()) {
                out[i] = '?';
                lost = true;
            } else {
                out[i] = static_cast<char>(it->second);
            }
        }
    } else {
        std::lock_guard<std::mutex> guard(m_iconv->lock);
        for (wchar_t wc : text) {
            // Each character starts from the initial state and is converted alone, so a failure
            // puts '?' in place of just that character.
            iconv(m_iconv->fromWide, nullptr, nullptr, nullptr, nullptr);
            wchar_t in[1] = {wc};
            char* inPtr = reinterpret_cast<char*>(in);
            std::size_t inLeft = sizeof(in);
            char buffer[16];
            char* outPtr = buffer;
            std::size_t outLeft = sizeof(buffer);
            if (iconv(m_iconv->fromWide, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
                out.push_back('?');
                lost = true;
            } else {
                out.append(buffer, sizeof(buffer) - outLeft);
            }
        }
    }
    if (lossy)
        *lossy = lost;
    return out;
}

const CCodePage& CCodePage::Ansi()
{
    // Built at the first call, once even when threads race for it; a later change of the
    // environment variable has no effect.
    static const CCodePage page(PageFromEnvironment("QLM_ANSI_CODEPAGE", "CP1252"));
    return page;
}

const CCodePage& CCodePage::Oem()
{
    static const CCodePage page(PageFromEnvironment("QLM_OEM_CODEPAGE", "CP850"));
    return page;
}

} // namespace qlm
