/*
 * Reads integers from one profile file and, on the first load, gathers the built-in defaults for a
 * second one. A caller makes the object, reads keys and hands over defaults, then calls Finish,
 * which commits the gathered file and clears the caller's flag so that later objects write
 * nothing.
 */
#include "pricing/shared/CPricingConfigFiles.h"

#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/profile/CProfileFile.h"
#include "platform/profile/CProfileWriteBatch.h"

#include <climits>
#include <filesystem>
#include <system_error>

namespace {

// The reader's buffer: 256 characters with the terminator.
constexpr std::size_t kValueBuffer = 256;

} // namespace

CPricingConfigFiles::CPricingConfigFiles(const std::wstring& dataDir, const std::wstring& baseName, bool& firstLoad)
    : m_strCfg(qlm::JoinPath(dataDir, baseName + L".cfg")),
      m_strAll(qlm::JoinPath(dataDir, baseName + L".all")),
      m_bFirstLoadFlag(firstLoad),
      m_bFirstLoad(firstLoad)
{
    // The flag is kept as a copy and as a reference; the caller's variable must outlive this
    // object, since Finish writes to it.
    if (!m_bFirstLoad)
        return;
    // With the error code a deletion that fails does not throw.
    std::error_code error;
    std::filesystem::remove(qlm::ToFsPath(m_strAll), error);
    // The ".all" is gathered and written once, at Finish.
    m_allBatch = std::make_unique<qlm::CProfileWriteBatch>(m_strAll);
}

CPricingConfigFiles::~CPricingConfigFiles() = default;

std::optional<int> CPricingConfigFiles::ParseValue(std::wstring_view text)
{
    if (text.size() >= kValueBuffer)
        text = text.substr(0, kValueBuffer - 1);
    if (text.empty())
        return std::nullopt;
    const long value = qlm::ParseLongPrefix(text);
    // Matters where long is wider than int: 3000000000 then gives 2147483647 instead of a wrapped
    // number.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::optional<int> CPricingConfigFiles::Read(std::wstring_view section, std::wstring_view key) const
{
    const std::optional<std::wstring> value = qlm::CProfileFile(m_strCfg).Find(section, key);
    if (!value)
        return std::nullopt;
    return ParseValue(*value);
}

void CPricingConfigFiles::WriteDefault(std::wstring_view section, std::wstring_view key, int value)
{
    WriteDefault(section, key, qlm::FormatInt(value));
}

void CPricingConfigFiles::WriteDefault(std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    if (!m_bFirstLoad)
        return;
    qlm::CProfileFile(m_strAll).WriteString(section, key, value);
}

void CPricingConfigFiles::Finish()
{
    if (!m_bFirstLoad)
        return;
    if (m_allBatch)
        m_allBatch->Commit();
    m_allBatch.reset();
    // Clearing both flags makes a second call return at once. Without Finish the caller's flag
    // stays set, and the next object counts as a first load again.
    m_bFirstLoadFlag = false;
    m_bFirstLoad = false;
}
