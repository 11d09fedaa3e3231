#pragma once
// The pair of configuration files of a pricing form in the data folder:
// "<name>.cfg", prepared for an installation and only read, and
// "<name>.all", which the first load of a process deletes and writes again
// with every key the load consults and the value built into the program,
// the template from which a ".cfg" is made or completed.
//
// Both are profile files. A value reads as at most 255 characters taken as
// 8-bit text; its leading decimal integer is the value (text that does not
// start with a number reads as 0, a number beyond the 32-bit range is held
// at its limit). An empty value counts as absent, as a missing key does,
// and a missing or unreadable ".cfg" leaves every key absent.
//
// Each form keeps its own first-load flag for the process (initially set);
// Finish clears it once the ".all" was written.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qlm {
class CProfileWriteBatch;
} // namespace qlm

class CPricingConfigFiles {
public:
    // The files "<baseName>.cfg" and "<baseName>.all" in dataDir (a folder
    // ending with '/'). On the first load the ".all" is deleted at once.
    CPricingConfigFiles(const std::wstring& dataDir, const std::wstring& baseName, bool& firstLoad);
    ~CPricingConfigFiles();
    CPricingConfigFiles(const CPricingConfigFiles&) = delete;
    CPricingConfigFiles& operator=(const CPricingConfigFiles&) = delete;

    bool IsFirstLoad() const { return m_bFirstLoad; }
    const std::wstring& CfgPath() const { return m_strCfg; }
    const std::wstring& AllPath() const { return m_strAll; }

    // The value of a key of the ".cfg"; nothing when it is absent.
    std::optional<int> Read(std::wstring_view section, std::wstring_view key) const;
    // On the first load, the key with its built-in value into the ".all";
    // later loads write nothing. Failures to write are ignored.
    void WriteDefault(std::wstring_view section, std::wstring_view key, int value);
    void WriteDefault(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    // Ends the load: on the first load, the ".all" is written out and the
    // first-load flag cleared.
    void Finish();

    // The value a profile text stands for, as Read takes it.
    static std::optional<int> ParseValue(std::wstring_view text);

private:
    std::wstring m_strCfg;
    std::wstring m_strAll;
    bool& m_bFirstLoadFlag;
    bool m_bFirstLoad;
    std::unique_ptr<qlm::CProfileWriteBatch> m_allBatch;
};
