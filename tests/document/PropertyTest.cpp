/*
 * Checks a list of name and value properties in memory, in its archive record and when it tells a
 * property window what to show. Several tests compare the whole list through Props, so a value in
 * the wrong place fails just as a wrong value does. Records are put together by hand with Le16 and
 * ShortString, so reading is checked against known bytes and not only against what writing
 * produced. The last test saves a CDocProps against a settings store in memory and counts the
 * writes, since a needless write leaves no other trace.
 */
#include "document/CDocProps.h"
#include "document/CObjWithProp.h"
#include "document/CPropWindowLink.h"
#include "document/CSettingsAccess.h"

#include "support/RecordBytes.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using namespace qlm::test;

// Copies the properties in their stored order. GetPropAt counts from 0, while GetPropValue and
// SetPropAt, tested below, count from 1.
std::vector<std::pair<std::wstring, std::wstring>> Props(const CObjWithProp& obj)
{
    std::vector<std::pair<std::wstring, std::wstring>> out;
    for (int i = 0; i < obj.GetPropCount(); ++i)
        out.emplace_back(obj.GetPropAt(i).m_strName, obj.GetPropAt(i).m_strValue);
    return out;
}

using PropList = std::vector<std::pair<std::wstring, std::wstring>>;

TEST(CObjWithProp, SetPropAddsReplacesAndRemovesByEmptyValue)
{
    CObjWithProp obj;
    // Removing a name that was never set still returns 1 and must not leave an empty entry behind.
    EXPECT_EQ(obj.SetProp(L"Comment", L""), 1);
    EXPECT_EQ(obj.GetPropCount(), 0);

    obj.SetProp(L"Name", L"Run 1");
    obj.SetProp(L"Comment", L"first floor");
    obj.SetProp(L"Calibre", L"800");
    // Setting a name that exists replaces its value in place, so Name stays first and does not
    // move behind Calibre.
    obj.SetProp(L"Name", L"Run 2");
    EXPECT_EQ(Props(obj), (PropList{{L"Name", L"Run 2"}, {L"Comment", L"first floor"}, {L"Calibre", L"800"}}));

    EXPECT_EQ(obj.SetProp(L"Comment", L""), 1);
    EXPECT_EQ(obj.GetProp(L"Comment"), nullptr);
    EXPECT_EQ(Props(obj), (PropList{{L"Name", L"Run 2"}, {L"Calibre", L"800"}}));
}

TEST(CObjWithProp, NamesAreCaseSensitive)
{
    CObjWithProp obj;
    obj.SetProp(L"name", L"x");
    EXPECT_EQ(obj.GetProp(L"Name"), nullptr);
    ASSERT_NE(obj.GetProp(L"name"), nullptr);
    EXPECT_EQ(*obj.GetProp(L"name"), L"x");
    // The lookup is exact, so this adds a second entry and leaves the value under "name" alone.
    obj.SetProp(L"Name", L"y");
    EXPECT_EQ(obj.GetPropCount(), 2);
}

TEST(CObjWithProp, PositionsCountFromOneAndRejectOutsideTheList)
{
    CObjWithProp obj;
    obj.SetProp(L"A", L"1");
    obj.SetProp(L"B", L"2");
    obj.SetProp(L"C", L"3");

    struct Case {
        std::uint16_t index;
        const wchar_t* value; // null: no property there
    };
    // With three entries, 1 and 3 are the outermost valid positions and 0 and 4 the nearest ones
    // outside.
    for (const Case& c : {Case{0, nullptr}, Case{1, L"1"}, Case{3, L"3"}, Case{4, nullptr}}) {
        const std::wstring* got = obj.GetPropValue(c.index);
        if (c.value) {
            ASSERT_NE(got, nullptr) << c.index;
            EXPECT_EQ(*got, c.value);
        } else {
            EXPECT_EQ(got, nullptr) << c.index;
        }
    }

    // Out of range, SetPropAt returns 0 and changes nothing; the full comparison at the end would
    // show a stray entry.
    EXPECT_EQ(obj.SetPropAt(0, L"x"), 0);
    EXPECT_EQ(obj.SetPropAt(4, L"x"), 0);
    EXPECT_EQ(obj.SetPropAt(2, L"two"), 1);
    // An empty value removes the entry at this position and the later ones move up. The change at
    // position 2 has to come first: after the removal B stands at 1 and position 2 is C.
    EXPECT_EQ(obj.SetPropAt(1, L""), 1);
    EXPECT_EQ(Props(obj), (PropList{{L"B", L"two"}, {L"C", L"3"}}));
}

TEST(CObjWithProp, RecordIsCountThenNameValuePairs)
{
    CObjWithProp obj;
    obj.SetProp(L"Name", L"A");
    obj.SetProp(L"VOz2_Std_Cost", L"12.5");
    obj.SetProp(L"Calibre", L"800");

    // Entries are written in list order behind a 16-bit count, here the bytes 03 00. The cost
    // value alone gets "%%" in front, so 12.5 is stored as six characters and its length byte is
    // 6.
    const std::string expected = Le16(3) + ShortString("Name") + ShortString("A") + ShortString("VOz2_Std_Cost") +
                                 ShortString("%%12.5") + ShortString("Calibre") + ShortString("800");
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { obj.Serialize(ar); }), expected);
    ASSERT_NE(obj.GetProp(L"VOz2_Std_Cost"), nullptr);
    EXPECT_EQ(*obj.GetProp(L"VOz2_Std_Cost"), L"12.5") << "the marker is only in the file";

    CObjWithProp back;
    LoadBytes(expected, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(Props(back), Props(obj));
}

TEST(CObjWithProp, ReadingGoesThroughSetProp)
{
    struct Case {
        const char* what;
        std::string record;
        PropList expected;
    };
    // Each record is loaded over an object that already holds Catalog = JTA, so the expected lists
    // show defaults and file values merged. In the case with four pairs, the empty value drops
    // Catalog, Name is added, Catalog returns behind it, and the second Name only replaces A with
    // B: the result is Name, Catalog.
    const Case cases[] = {
        {"count 0 leaves the defaults", Le16(0), {{L"Catalog", L"JTA"}}},
        {"an empty value adds nothing", Le16(1) + ShortString("Comment") + ShortString(""), {{L"Catalog", L"JTA"}}},
        {"a repeated name keeps the last value at the first place",
         Le16(3) + ShortString("Name") + ShortString("A") + ShortString("Calibre") + ShortString("800") +
             ShortString("Name") + ShortString("B"),
         {{L"Catalog", L"JTA"}, {L"Name", L"B"}, {L"Calibre", L"800"}}},
        {"a later empty value removes the name",
         Le16(2) + ShortString("Name") + ShortString("A") + ShortString("Name") + ShortString(""),
         {{L"Catalog", L"JTA"}}},
        {"a file value replaces a default", Le16(1) + ShortString("Catalog") + ShortString("JRC"),
         {{L"Catalog", L"JRC"}}},
        {"a name removed and set again goes to the end",
         Le16(4) + ShortString("Catalog") + ShortString("") + ShortString("Name") + ShortString("A") +
             ShortString("Catalog") + ShortString("JRC") + ShortString("Name") + ShortString("B"),
         {{L"Name", L"B"}, {L"Catalog", L"JRC"}}},
        {"the cost marker is removed", Le16(1) + ShortString("VOz2_Std_Cost") + ShortString("%%12.5"),
         {{L"Catalog", L"JTA"}, {L"VOz2_Std_Cost", L"12.5"}}},
        {"a cost without the marker is in hundredths", Le16(1) + ShortString("VOz2_Std_Cost") + ShortString("12.5"),
         {{L"Catalog", L"JTA"}, {L"VOz2_Std_Cost", L"12.500"}}},
        {"only the exact cost name is marked", Le16(1) + ShortString("VOz2_Std_Costs") + ShortString("%%1"),
         {{L"Catalog", L"JTA"}, {L"VOz2_Std_Costs", L"%%1"}}},
    };
    for (const Case& c : cases) {
        CObjWithProp obj;
        obj.SetProp(L"Catalog", L"JTA"); // as a constructor default
        LoadBytes(c.record, [&](CArchive& ar) { obj.Serialize(ar); });
        EXPECT_EQ(Props(obj), c.expected) << c.what;
    }
}

TEST(CObjWithProp, ARecordCutShortThrowsEndOfFile)
{
    // The count promises two pairs, but the bytes end after the second name, so reading its value
    // runs out of data.
    const std::string whole = Le16(2) + ShortString("Name") + ShortString("A") + ShortString("Comment");
    CObjWithProp obj;
    // Caught by hand because the cause has to be checked as well as the type.
    try {
        LoadBytes(whole, [&](CArchive& ar) { obj.Serialize(ar); });
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // The pairs read before the break are kept, as each went in when read.
    EXPECT_EQ(Props(obj), (PropList{{L"Name", L"A"}}));
}

// An object in a list of three, as a run or an element gives its neighbours.
class ListedObject : public CObjWithProp {
public:
    CObjWithProp* GetNext() override { return m_next; }
    CObjWithProp* GetPrev() override { return m_prev; }
    CObjWithProp* m_next = nullptr;
    CObjWithProp* m_prev = nullptr;
};

// Stands in for the property window and keeps each notification in the order it arrives.
class RecordingWindow : public CPropWindowLink {
public:
    RecordingWindow() { Attach(this); }
    // Detaches before the object goes away; otherwise the link would keep pointing at a destroyed
    // window in later tests.
    ~RecordingWindow() { Attach(nullptr); }
    int OnNotify(CObjWithProp* object, int message) override
    {
        m_calls.emplace_back(object, message);
        return 1;
    }
    std::vector<std::pair<CObjWithProp*, int>> m_calls;
};

TEST(CObjWithProp, NavigationHasNoNeighboursAndSelectShowsTheTarget)
{
    CObjWithProp plain;
    EXPECT_EQ(plain.GetNext(), nullptr);
    EXPECT_EQ(plain.GetPrev(), nullptr);
    EXPECT_EQ(plain.GetNextSame(), nullptr);
    EXPECT_EQ(plain.GetPrevSame(), nullptr);
    EXPECT_TRUE(plain.GetPageKinds().empty());

    ListedObject a, b;
    a.m_next = &b;
    b.m_prev = &a;

    // Without a property window nothing is sent.
    EXPECT_EQ(CPropWindowLink::Notify(&b, CPropWindowLink::msgShow), 0);
    // Runs before a window is attached. If this call were kept and delivered later, the recorded
    // list below would have a third entry.
    a.Select(a.GetNext(), 2);

    RecordingWindow window;
    // The window calls Select on the shown object with the neighbour.
    a.Select(a.GetNext(), 2);
    b.Select(b.GetPrev(), 1);
    // Each entry names the object to be shown, not the one Select was called on. The message is
    // 1025 both times although the second argument was 2 and then 1.
    EXPECT_EQ(window.m_calls, (std::vector<std::pair<CObjWithProp*, int>>{{&b, 1025}, {&a, 1025}}));
}

class MemorySettings : public CSettingsAccess {
public:
    std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue) const override
    {
        // Section and key are joined with a slash, so "NumAff" in section "User" is found under
        // "User/NumAff". A missing key gives the caller's default and is not added.
        const auto it = m_values.find(section + L"/" + key);
        return it == m_values.end() ? defaultValue : it->second;
    }
    void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) override
    {
        m_values[section + L"/" + key] = value;
        // Counts each write, even one that stores the value already there, which the map alone
        // could not show.
        ++m_writes;
    }
    std::map<std::wstring, std::wstring> m_values;
    int m_writes = 0;
};

TEST(CDocProps, SavingKeepsTheHighestProjectNumberInTheSettings)
{
    struct Case {
        const wchar_t* project; // null: no "NumAff"
        const wchar_t* setting; // null: not in the settings
        const wchar_t* after;   // null: still not in the settings
        int writes;
    };
    // The setting changes only when the project's number is higher: 57 replaces 40 but not 60.
    // "A12" does not beat 40, and -3 is not stored even when there is no setting. " 61b" counts as
    // 61, beats 60, and is stored as its full text with the blank and the letter.
    const Case cases[] = {
        {L"57", L"40", L"57", 1},  {L"57", L"60", L"60", 0},  {L"A12", L"40", L"40", 0},
        {L"57", nullptr, L"57", 1}, {L"-3", nullptr, nullptr, 0}, {nullptr, L"40", L"40", 0},
        {L" 61b", L"60", L" 61b", 1},
    };
    for (const Case& c : cases) {
        // New settings for each case start the write count at 0, and the preset value goes
        // straight into the map so that it is not counted.
        MemorySettings settings;
        if (c.setting)
            settings.m_values[L"User/NumAff"] = c.setting;
        CDocProps props;
        props.SetSettings(&settings);
        if (c.project)
            props.SetProp(L"NumAff", c.project);
        const std::string bytes = StoreBytes([&](CArchive& ar) { props.Serialize(ar); });
        const auto it = settings.m_values.find(L"User/NumAff");
        if (c.after) {
            ASSERT_NE(it, settings.m_values.end()) << (c.project ? c.project : L"-");
            EXPECT_EQ(it->second, c.after);
        } else {
            EXPECT_EQ(it, settings.m_values.end());
        }
        EXPECT_EQ(settings.m_writes, c.writes) << (c.project ? c.project : L"-");

        // Reading never touches the settings.
        CDocProps back;
        // The loaded object gets the same settings, so a write during reading would raise the
        // count checked below.
        back.SetSettings(&settings);
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        EXPECT_EQ(settings.m_writes, c.writes);
    }
}

} // namespace
