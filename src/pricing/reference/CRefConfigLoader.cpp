/*
 * Builds the offer of each product from the built-in tables below and narrows it by the values of
 * the configuration file. Load fills a working Product per product number, applies the
 * special-mode changes and hands it to LoadProduct, which runs the arrangement, variant and option
 * steps, then the tap-off callback, and copies the result into the caller's CRefConfig. An entry
 * that is zero before the file steps is skipped by them, so the file cannot switch it on. On the
 * first load a key's built-in value is written just before the key is read, except for CHOIX4D and
 * CHOIXCONN.
 */
#include "pricing/reference/CRefConfigLoader.h"

#include "platform/base/NumberText.h"
#include "pricing/shared/CPricingConfigFiles.h"
#include "pricing/reference/RefTapOffRules.h"
#include "platform/base/PathUtil.h"
#include "platform/profile/CProfileFile.h"
#include "platform/profile/CProfileWriteBatch.h"

#include <algorithm>
#include <utility>

namespace {

using OptionRow = CRefConfig::OptionRow;

// The built-in option states, one row per option position, one column per
// product (JDP, JBA, JBB, JNA, JSA, Jsc, JBX, Jsa, JSC).
constexpr int kBuiltInOptions[CRefConfig::kOptions][kRefKinds] = {
    {1, 1, 0, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 1, 0, 1, 1}, // 0-2
    {1, 1, 0, 1, 1, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 0, 1, 1}, {1, 1, 0, 1, 0, 0, 0, 0, 0}, // 3-5
    {1, 1, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 1, 0, 0, 0, 1}, // 6-8
    {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 0, 1, 0, 0}, {1, 1, 1, 0, 0, 0, 1, 0, 0}, // 9-11
    {1, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0, 0, 0}, // 12-14
    {0, 1, 1, 0, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 1, 1, 2, 1, 1}, // 15-17
    {2, 2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 0, 2, 2}, {2, 2, 2, 2, 2, 2, 0, 2, 2}, // 18-20
    {2, 2, 2, 2, 2, 2, 0, 2, 0}, {2, 2, 2, 2, 2, 0, 0, 2, 0}, {2, 2, 2, 2, 2, 2, 0, 2, 0}, // 21-23
    {2, 2, 2, 0, 2, 2, 0, 2, 2}, {2, 0, 2, 0, 2, 2, 0, 2, 2}, {2, 2, 2, 2, 2, 0, 0, 0, 2}, // 24-26
    {0, 0, 0, 0, 2, 0, 0, 0, 2}, {2, 0, 0, 0, 1, 1, 0, 1, 1}, {2, 0, 0, 0, 1, 0, 0, 1, 0}, // 27-29
    {2, 0, 0, 0, 1, 0, 0, 0, 1}, {2, 0, 0, 0, 1, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0, 0}, // 30-32
    {2, 0, 0, 0, 2, 0, 0, 0, 2}, {2, 0, 0, 0, 2, 0, 0, 0, 2}, {2, 0, 0, 0, 2, 0, 0, 0, 2}, // 33-35
    {2, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 2, 2, 0, 0, 0, 2}, {0, 0, 0, 2, 2, 0, 0, 0, 2}, // 36-38
    {0, 2, 2, 0, 2, 0, 0, 0, 0}, {0, 1, 1, 0, 2, 0, 0, 0, 2}, {0, 0, 0, 0, 2, 0, 0, 0, 2}, // 39-41
    {0, 1, 1, 0, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 0, 0, 0, 2}, {1, 1, 1, 1, 0, 0, 0, 0, 0}, // 42-44
    {1, 1, 1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0}, // 45-47
    {1, 1, 1, 1, 1, 1, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 0, 1, 1}, // 48-50
    {1, 1, 1, 1, 1, 1, 0, 1, 1}, {0, 1, 1, 1, 1, 1, 0, 1, 1}, {0, 0, 0, 0, 1, 0, 0, 0, 1}, // 51-53
    {0, 0, 0, 0, 1, 0, 0, 0, 1}, {2, 2, 2, 2, 2, 2, 2, 2, 2},                              // 54-55
};

// The built-in arrangements 0 to 7, the maximum rating and the ratings.
struct BuiltInRange {
    // Zero means the arrangement is not offered. A non-zero entry is the file's value plus one, so
    // the built-in 1 stands for a 0 in the file.
    std::array<int, 8> arrangements;
    int maxRating;
    // Ascending, with unused places left zero at the end. LoadProduct keeps the last rating that
    // fits under the maximum, so a row out of order would give a wrong maximum.
    std::array<int, CRefConfig::kRatings> ratings;
};
// The rows follow the column order of kBuiltInOptions, because Load indexes both tables with the
// same product number.
constexpr BuiltInRange kBuiltInRanges[kRefKinds] = {
    {{1, 0, 0, 0, 0, 0, 0, 0}, 20, {20}},
    {{1, 0, 1, 0, 0, 0, 0, 0}, 40, {25, 40}},
    {{1, 0, 1, 0, 0, 0, 0, 0}, 40, {25, 40}},
    {{1, 0, 1, 0, 0, 0, 0, 0}, 160, {40, 63, 100, 160}},
    {{1, 0, 0, 0, 0, 1, 1, 0}, 1000, {100, 160, 250, 400, 500, 630, 800, 1000}},
    {{1, 0, 0, 0, 0, 1, 0, 0}, 800, {100, 160, 250, 400, 500, 630, 800}},
    {{1, 0, 0, 0, 0, 0, 0, 0}, 25, {25}},
    {{1, 0, 0, 0, 0, 1, 0, 0}, 800, {100, 160, 250, 400, 500, 630, 800}},
    {{1, 0, 0, 0, 0, 0, 0, 0}, 800, {160, 250, 400, 630, 800}},
};

// LoadOptions has special rules for these three keys: FLAGS acts as a bit mask, CHOIX4D is not
// written to the template, and SUPPL is written as 1 where other keys get 2.
constexpr const wchar_t* kFlagsKey = L"FLAGS";
constexpr const wchar_t* kChoice4DKey = L"CHOIX4D";
constexpr const wchar_t* kSupplKey = L"SUPPL";

// The key of an option position for a product; null when it has none.
const wchar_t* OptionKey(int position, int product)
{
    const bool jdp = product == kRefKindJDP;
    static constexpr const wchar_t* kCommon[] = {L"ALIM1", L"ALIM2", L"FERM1", L"DROIT1", L"DROIT2", L"DROIT3"};
    if (position >= 0 && position <= 5)
        return kCommon[position];
    switch (position) {
    case 6: return jdp ? L"DROIT4" : L"COMPL1";
    case 7: return jdp ? L"DROIT5" : L"COMPL2";
    case 8:
        if (jdp)
            return L"DROIT6";
        if (product == kRefKindJBA || product == kRefKindJBB)
            return L"DROIT0";
        if (product == kRefKindJSA || product == kRefKindJsa || product == kRefKindJSC)
            return kChoice4DKey;
        return nullptr;
    case 9: return L"FIX1";
    case 10: return L"FIX2";
    case 11: return L"FIX3";
    case 12: return L"FIX4";
    case 13: return L"FIXL1";
    case 14: return L"FIXL2";
    case 15: return L"FIXL3";
    case 24: return jdp ? L"FC10" : nullptr;
    case 25: return jdp ? L"FC30" : nullptr;
    case 26: return jdp ? L"FC50" : nullptr;
    case 28: return jdp ? L"BA12" : L"ALIM3";
    case 29: return jdp ? L"BA15" : L"ALIM0";
    case 30: return jdp ? L"FM20" : L"ALIM4";
    case 31: return jdp ? L"FM30" : L"ALIM5";
    case 32: return jdp ? L"FM40" : nullptr;
    case 33: return jdp ? L"FM50" : nullptr;
    case 34: return jdp ? L"FM70" : nullptr;
    case 35: return jdp ? L"FM90" : nullptr;
    case 36: return jdp ? L"MC10" : nullptr;
    case 42: return kFlagsKey;
    case 44: return jdp ? L"FIX0" : L"FIX5";
    case 55: return kSupplKey;
    // Positions 16 to 23, for instance, have no key for any product, so the file cannot change
    // their built-in state.
    default: return nullptr;
    }
}

// A value of the file as the state of an option.
int OptionState(int value)
{
    // The result is never 0, so a key that is present keeps its option on whatever its value. Zero
    // and below give 1, then 1 gives 3, 2 gives 4, 3 gives 6, and 4 or more gives 7.
    if (value <= 0)
        return 1;
    static constexpr int kStates[] = {1, 3, 4, 6};
    return value < 4 ? kStates[value] : 7;
}

bool SameKey(const wchar_t* a, const wchar_t* b)
{
    // Compares the text and not the pointers, since equal literals need not share one address.
    return std::wstring_view(a) == std::wstring_view(b);
}

} // namespace

// The working copy for one product. The steps change it freely, and CRefConfig receives the
// arrangements and options only at the end of LoadProduct.
struct CRefConfigLoader::Product {
    // One place more than there are arrangements, because the maximum rating is kept in the same
    // array at kMaxRating.
    std::array<int, CRefConfig::kArrangements + 1> arrangements{};
    std::array<int, CRefConfig::kRatings> ratings{};
    OptionRow options{};
};

// The loader keeps a reference to files, which must outlive it. An empty tapOffs is allowed and
// leaves out the tap-off steps.
CRefConfigLoader::CRefConfigLoader(CPricingConfigFiles& files, Settings settings, TapOffDefaults tapOffs)
    : m_files(files), m_settings(settings), m_tapOffs(std::move(tapOffs))
{
}

bool& CRefConfigLoader::FirstLoadFlag()
{
    static bool first = true; // the reference side's own first-load flag
    return first;
}

std::optional<int> CRefConfigLoader::Read(const std::wstring& section, const wchar_t* key) const
{
    const std::optional<int> value = m_files.Read(section, key);
    // A missing key stays distinct from a zero value; the callers switch an entry off for the
    // first and not for the second.
    if (!value)
        return std::nullopt;
    // Values far beyond any rating or count (held at the 32-bit limits) are
    // held where adding one to them cannot overflow.
    return std::clamp(*value, -1000000000, 1000000000);
}

void CRefConfigLoader::WriteAll(const std::wstring& section, const std::wstring& key, int value) const
{
    m_files.WriteDefault(section, key, value); // failures are ignored
}

void CRefConfigLoader::Load(CRefConfig& config, ConnChoices& connChoice, std::array<bool, 4>& familyShown,
                            KindFlags& kindShown) const
{
    const bool firstLoad = m_files.IsFirstLoad();
    qlm::CProfileWriteBatch cfgBatch(m_files.CfgPath()); // one reading of the file for every key
    const int special = m_settings.specialMode;
    // Cleared up front, so that a product that is not loaded below ends with no arrangements,
    // ratings or options.
    config.m_nArrangements = {};
    config.m_nRatings = {};
    config.m_nOptions = {};
    if (special == 2) {
        config.m_nConductors[kRefKindJBA][0] = 0;
        for (int e : {0, 2, 3})
            config.m_nConductors[kRefKindJBB][static_cast<std::size_t>(e)] = 0;
    }
    for (int p = 0; p < kRefKinds; ++p) {
        const BuiltInRange& range = kBuiltInRanges[p];
        Product product;
        std::copy(range.arrangements.begin(), range.arrangements.end(), product.arrangements.begin());
        product.arrangements[CRefConfig::kMaxRating] = range.maxRating;
        product.ratings = range.ratings;
        for (int o = 0; o < CRefConfig::kOptions; ++o)
            product.options[static_cast<std::size_t>(o)] = kBuiltInOptions[o][p];
        auto& options = product.options;
        // A zero maximum makes the test below pass over JBB altogether, so its keys are neither
        // written nor read.
        if (special == 1 && p == kRefKindJBB)
            product.arrangements[CRefConfig::kMaxRating] = 0;
        // Switched off before the file is read, so LoadOptions skips these positions and the file
        // cannot bring them back.
        if (special == 1 && p == kRefKindJBA)
            for (int o : {0, 3, 5, 6, 7})
                options[static_cast<std::size_t>(o)] = 0;
        // Position 4 is switched on here because LoadProduct falls back to it in this mode when
        // the file leaves no arrangement.
        if (special == 2 && p == kRefKindJBA) {
            product.arrangements[4] = 1;
            options[2] = options[28] = 1;
            options[5] = options[7] = 0;
        }
        if (special == 2 && p == kRefKindJBB)
            for (int o : {0, 2, 3, 28})
                options[static_cast<std::size_t>(o)] = 1;
        if (product.arrangements[CRefConfig::kMaxRating] != 0)
            LoadProduct(p, product, firstLoad, config, connChoice);
    }

    // Must follow the product loop, since the flags depend on the maximum ratings it stores. Rows
    // 0 and 1 get no true entry, so families 0 and 1 end up hidden.
    for (auto& row : kindShown)
        row.fill(false);
    for (int kind : {3, 4, 5, 7, 8})
        kindShown[2][static_cast<std::size_t>(kind)] = config.MaxRating(kind) != 0;
    for (int kind : {1, 2, 6})
        kindShown[3][static_cast<std::size_t>(kind)] = config.MaxRating(kind) != 0;
    // Only clears flags: a family that the caller has already hidden stays hidden even if it has
    // kinds to show.
    for (std::size_t family = 0; family < familyShown.size(); ++family)
        if (std::none_of(kindShown[family].begin(), kindShown[family].end(), [](bool shown) { return shown; }))
            familyShown[family] = false;
}

void CRefConfigLoader::LoadProduct(int p, Product& product, bool firstLoad, CRefConfig& config,
                                   ConnChoices& connChoice) const
{
    const int special = m_settings.specialMode;
    std::wstring section = RefProductCode(p, special);
    if (p == kRefKindJsc || p == kRefKindJsa)
        section += L"-APOD";
    auto& arrangements = product.arrangements;
    auto& options = product.options;
    const auto kind = static_cast<std::size_t>(p);

    LoadArrangements(section, product, firstLoad);
    // A product keeps at least one arrangement: when the file has switched off all of them, entry
    // 0 is forced on, or entry 4 in special mode 2.
    if (std::all_of(arrangements.begin(), arrangements.begin() + CRefConfig::kArrangements,
                    [](int entry) { return entry == 0; }))
        arrangements[special == 2 ? 4 : 0] = 1;
    // Skipped when neither variant is built in. JDP does not use CHOIXLUM; LoadOptions ties its
    // positions 46 and 47 to BA12 and BA15.
    if (p != kRefKindJDP && (options[45] != 0 || options[46] != 0))
        LoadVariants(section, product, firstLoad);
    LoadOptions(p, section, product, firstLoad);

    // A record of -1 means that the file made no choice. The callback below receives the record
    // and may change it.
    auto& record = connChoice[kind];
    record.fill(-1);
    if (p <= kRefKindJBB && special != 2) {
        if (const std::optional<int> choice = Read(section, L"CHOIXCONN"))
            record = {*choice, 0, 0, 0, 0};
    }
    // The callback works on a copy of option positions 48 to 54, which LoadOptions leaves alone,
    // and the copy is then put back. Its result is not used.
    if (m_tapOffs) {
        std::array<int, 7> categories{};
        std::copy(options.begin() + 48, options.begin() + 55, categories.begin());
        m_tapOffs(p, categories, record, p == kRefKindJDP ? config.m_nSectionSlots.data() : nullptr);
        std::copy(categories.begin(), categories.end(), options.begin() + 48);
    }
    // The cable has no turn of its own in Load's loop, so it is handled along with JBA. Its flags
    // use section slots 9 to 12 and its choices row 9 of connChoice.
    if (p == kRefKindJBA) {
        std::fill(config.m_nSectionSlots.begin() + 9, config.m_nSectionSlots.begin() + 13, 0);
        connChoice[9].fill(-1);
        if (m_tapOffs) {
            std::array<int, 7> flags{};
            std::copy(config.m_nSectionSlots.begin() + 9, config.m_nSectionSlots.begin() + 13, flags.begin());
            m_tapOffs(kRefKindCable, flags, connChoice[9], nullptr);
            std::copy(flags.begin(), flags.begin() + 4, config.m_nSectionSlots.begin() + 9);
        }
    }

    config.m_nRatings[kind] = product.ratings;
    // Brings the maximum down to a rating that exists. For JNA with CALMAX 125, the ratings 40,
    // 63, 100 and 160 give 100; a CALMAX below 40 gives 0.
    int& maxRating = arrangements[CRefConfig::kMaxRating];
    int lowered = 0;
    for (int rating : product.ratings)
        if (rating > 0 && rating <= maxRating)
            lowered = rating;
    maxRating = lowered;
    // Without the copper setting JSC keeps the cleared arrangements and options, though its
    // ratings are already stored.
    if (p == kRefKindJSC && !m_settings.copper)
        return;
    // The APOD setting decides which pair is withdrawn: JSA and JSC when it is on, Jsc and Jsa
    // when it is off. JDP and JBX get a zero maximum either way, while their options are still
    // stored.
    if ((m_settings.apod && (p == kRefKindJSA || p == kRefKindJSC)) ||
        (!m_settings.apod && (p == kRefKindJsc || p == kRefKindJsa)) || p == kRefKindJDP || p == kRefKindJBX)
        maxRating = 0;
    config.m_nArrangements[kind] = arrangements;
    if (std::all_of(options.begin() + 16, options.begin() + 28, [](int state) { return state == 0; }))
        options[55] = 0;
    config.m_nOptions[kind] = options;
}

void CRefConfigLoader::LoadArrangements(const std::wstring& section, Product& product, bool firstLoad) const
{
    auto& arrangements = product.arrangements;
    int key = 0;
    for (int e = 0; e < CRefConfig::kArrangements; ++e) {
        int& entry = arrangements[static_cast<std::size_t>(e)];
        if (entry == 0)
            continue;
        // Keys are numbered over the offered arrangements only, not by position. JSA offers
        // positions 0, 5 and 6, which read OPT0, OPT1 and OPT2.
        const std::wstring name = L"OPT" + std::to_wstring(key++);
        if (firstLoad)
            WriteAll(section, name, entry - 1);
        const std::optional<int> value = Read(section, name.c_str());
        // A missing key switches the arrangement off, a negative value keeps the built-in entry,
        // and a value n is stored as n + 1.
        if (!value)
            entry = 0;
        else if (*value >= 0)
            entry = *value + 1;
    }
    int& maxRating = arrangements[CRefConfig::kMaxRating];
    if (firstLoad)
        WriteAll(section, L"CALMAX", maxRating);
    const std::optional<int> value = Read(section, L"CALMAX");
    if (!value)
        maxRating = 0;
    else if (*value < maxRating)
        maxRating = *value;
}

void CRefConfigLoader::LoadVariants(const std::wstring& section, Product& product, bool firstLoad) const
{
    int& first = product.options[45];
    int& second = product.options[46];
    // Both variants are built in with equal values for JBA, which writes 1; 2 is written only when
    // the second is larger.
    if (firstLoad)
        WriteAll(section, L"CHOIXLUM", first < second ? 2 : 1);
    // A missing key counts as 101, which keeps the first variant and drops the second. A value not
    // listed below leaves both as built in.
    const int choice = Read(section, L"CHOIXLUM").value_or(101);
    int a = 0, b = 0; // the values of the non-zero entries
    switch (choice) {
    case 1: a = 2, b = 1; break;
    case 2: a = 1, b = 2; break;
    case 101: a = 1, b = 0; break;
    case 102: a = 0, b = 1; break;
    default: return;
    }
    if (first != 0)
        first = a;
    if (second != 0)
        second = b;
}

void CRefConfigLoader::LoadOptions(int p, const std::wstring& section, Product& product, bool firstLoad) const
{
    auto& options = product.options;
    for (int position = 0; position < CRefConfig::kOptions; ++position) {
        // Positions 45 to 54 belong to LoadVariants and the tap-off callback. Position 55 is the
        // one place beyond 44 that has a key.
        if ((position > 44 && position != 55) || (p != kRefKindJDP && position >= 24 && position < 28))
            continue;
        const wchar_t* key = OptionKey(position, p);
        int& state = options[static_cast<std::size_t>(position)];
        if (!key || state == 0)
            continue;
        // The template value reads back as an option that is on: 0 becomes state 1, and 2 becomes
        // state 4.
        if (firstLoad && !SameKey(key, kChoice4DKey))
            WriteAll(section, key, state == 1 ? 0 : SameKey(key, kSupplKey) ? 1 : 2);
        const std::optional<int> value = Read(section, key);
        // The mask can only clear bits: a built-in 1 stays 1 with the value 3 and becomes 0 with
        // the value 2. Unlike the other options, a missing key leaves the state as it is.
        if (SameKey(key, kFlagsKey)) {
            if (value)
                state &= *value;
        } else if (value) {
            state = OptionState(*value);
        } else {
            state = 0;
            // Positions 46 and 47 have no key of their own, so for JDP they go off together with
            // BA12 and BA15.
            if (p == kRefKindJDP && SameKey(key, L"BA12"))
                options[46] = 0;
            if (p == kRefKindJDP && SameKey(key, L"BA15"))
                options[47] = 0;
        }
    }
}
