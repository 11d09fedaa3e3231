/*
 * Serves message texts from a map that the constructor fills once. Find turns a number into a key,
 * and Value folds that key to small letters just as the constructor did, so both sides of the
 * lookup agree.
 */
#include "services/CLanguageMessages.h"

#include "platform/base/TextFormat.h"
#include "platform/profile/CProfileFile.h"

#include "platform/base/TextUtil.h"

CLanguageMessages::CLanguageMessages(const std::wstring& path)
{
    for (auto& [key, value] : qlm::CProfileFile(path).GetSection(L"MSG"))
        m_texts.try_emplace(qlm::ToLower(key), std::move(value));
}

std::optional<std::wstring> CLanguageMessages::Value(std::wstring_view key) const
{
    const auto it = m_texts.find(qlm::ToLower(key));
    if (it == m_texts.end())
        return std::nullopt;
    return it->second;
}

std::wstring CLanguageMessages::Find(long number, std::size_t bufferSize) const
{
    const auto text = [&](const std::wstring& key) {
        std::wstring value = Value(key).value_or(std::wstring());
        // One place of the buffer belongs to the terminator; size 0 means no cut, and testing it
        // first keeps bufferSize - 1 from wrapping round.
        if (bufferSize > 0 && value.size() > bufferSize - 1)
            value.resize(bufferSize - 1);
        return value;
    };
    std::wstring found = text(qlm::FormatText(L"%05d", number));
    // With no text under its own number, 32117 is looked up as "S3" and 32130 as "IT06".
    if (found.empty() && number >= 32115 && number <= 32124)
        found = text(qlm::FormatText(L"S%d", number - 32114));
    else if (found.empty() && number >= 32125 && number <= 32164)
        found = text(qlm::FormatText(L"IT%02d", number - 32124));
    return found;
}
