#pragma once
// Applies the reference configuration file "ref_conf.cfg" to the form's
// configuration (CRefConfig), its connection choices and the families and
// kinds its tree shows. Every product starts from its built-in values (the
// Special mode changes some of them); the file then keeps, lowers or
// switches off each arrangement, the maximum rating and each element
// option, chooses the line variant of the lighting products and the
// connection choice of JDP, JBA and JBB. A key missing from the file
// switches its entry off, so a missing file offers nothing.
//
// The first load of a process deletes "ref_conf.all" and writes into it
// every key the load consults with its built-in value: the template from
// which a "ref_conf.cfg" is made.

#include "pricing/reference/CRefConfig.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class CPricingConfigFiles;

class CRefConfigLoader {
public:
    // The tap-off defaults of a kind from REF_COFF (LoadRefTapOffDefaults).
    using TapOffDefaults =
        std::function<bool(int kind, std::array<int, 7>& categories, std::array<int, 5>& slotWords, int* sectionSlots)>;
    using ConnChoices = std::array<std::array<int, 5>, 10>;
    using KindFlags = std::array<std::array<bool, kRefKinds>, 4>;

    struct Settings {
        int specialMode = 0;
        bool copper = false; // [Design] Copper
        bool apod = false;   // [Design] APOD
    };

    // Reads files.CfgPath() and, on the first load, writes files.AllPath()
    // (Finish is the caller's, after Load).
    CRefConfigLoader(CPricingConfigFiles& files, Settings settings, TapOffDefaults tapOffs);

    void Load(CRefConfig& config, ConnChoices& connChoice, std::array<bool, 4>& familyShown,
              KindFlags& kindShown) const;

    // The reference form's first-load flag for the process (initially set).
    static bool& FirstLoadFlag();

private:
    struct Product;
    void LoadProduct(int p, Product& product, bool firstLoad, CRefConfig& config, ConnChoices& connChoice) const;
    void LoadArrangements(const std::wstring& section, Product& product, bool firstLoad) const;
    void LoadVariants(const std::wstring& section, Product& product, bool firstLoad) const;
    void LoadOptions(int p, const std::wstring& section, Product& product, bool firstLoad) const;
    std::optional<int> Read(const std::wstring& section, const wchar_t* key) const;
    void WriteAll(const std::wstring& section, const std::wstring& key, int value) const;

    CPricingConfigFiles& m_files;
    Settings m_settings;
    TapOffDefaults m_tapOffs;
};
