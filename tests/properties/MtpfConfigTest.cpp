// The tap-off frame configurator's model without a window: the value
// states and the rules between the properties, the rows the rules bind,
// the memory of each plate position, the plate count with its cut-out
// bounds, the configuration text, the acceptance checks, the frame data,
// and the references a unit's "MTPF" text stands for.
#include "properties/CMtpfConfigModel.h"
#include "runs/MtpfConfigText.h"
#include "runs/CDev.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The references come in a fixed set of slots, where an unused slot is an empty text. Dropping the
// empty ones keeps the order and lets a test compare with a plain list.
std::vector<std::wstring> Expanded(const std::wstring& text)
{
    CMtpfReferences refs;
    ExpandMtpfText(text, refs);
    std::vector<std::wstring> used;
    for (const std::wstring& ref : refs)
        if (!ref.empty())
            used.push_back(ref);
    return used;
}

// The padding between a reference that ends in X and the details after it, as in JSD270PN4X,
// thirteen blanks, RAL=3001.
std::wstring Gap() { return std::wstring(13, L' '); }

// Drives the model as the dialog would, with no window. Choose applies a value and records the
// position, GoTo changes the position, and Offered and RowNames read back what the rules left
// allowed and bound. Tests that call ApplyRules, SetValueState or SetFreeNumber on the model
// directly skip the recording and have to call Save themselves where it matters.
class MtpfModel : public ::testing::Test {
protected:
    MtpfModel()
    {
        model.AddStandardProperties();
        model.BindStandardRows();
        // The properties have to exist before rows are bound to them, and the rules run last. The
        // token '=' picks no new value: it runs the rules of the property for what is already
        // selected.
        model.ApplyRules(L"Config", L"=");
        Save();
    }
    // What the dialog does after every change: record the position.
    void Save() { model.SavePosition(model.PositionText()); }
    // Records after the rules have run, so the memory also holds the values that the rules changed
    // along with the chosen one.
    void Choose(const wchar_t* name, const wchar_t* token)
    {
        model.ApplyRules(name, token);
        Save();
    }
    // Restoring has to come before choosing. Choose ends by recording the model's present state
    // under the new position; the other way round, that would be the plate of the position just
    // left, written over the one remembered here.
    void GoTo(const wchar_t* position)
    {
        model.RestorePosition(position);
        Choose(L"Config", position);
    }
    // Lists the values in table order, whatever state other than forbidden they are in. The
    // property has to exist.
    std::vector<std::wstring> Offered(const wchar_t* name) const
    {
        std::vector<std::wstring> tokens;
        for (const CMtpfValue& value : model.Property(name)->m_values)
            if (value.m_nState != CMtpfValue::forbidden)
                tokens.push_back(value.m_strToken);
        return tokens;
    }
    // Entry 0 is row 1, and a row with no property bound reads "-".
    std::vector<std::wstring> RowNames() const
    {
        std::vector<std::wstring> names;
        for (int row = 1; row <= 13; ++row) {
            const CMtpfProperty* p = model.RowProperty(row);
            names.push_back(p ? p->m_strName : L"-");
        }
        return names;
    }
    CMtpfConfigModel model;
};

TEST_F(MtpfModel, ANewModelShowsAFrontSingle270FrameAtTheTopWithNoPlate)
{
    EXPECT_EQ(model.GetSelectedValue(L"FramePos"), L"front");
    EXPECT_EQ(model.GetSelectedValue(L"FrameW"), L"270");
    EXPECT_EQ(model.GetSelectedValue(L"FrameH"), L"single");
    EXPECT_EQ(model.GetSelectedValue(L"Config"), L"top");
    EXPECT_EQ(model.GetSelectedValue(L"PlateType"), L"none");
    EXPECT_EQ(model.PlateCount(), 0);
    EXPECT_EQ(model.PlateMaximum(), 3);
    EXPECT_EQ(Offered(L"Config"), (std::vector<std::wstring>{L"top", L"front", L"bottom", L"acc"}));
    EXPECT_EQ(Offered(L"PlateType"), (std::vector<std::wstring>{L"none", L"sockets", L"connectors", L"blank"}))
        << "no breaker and no cut-out at the top";
    // Only bound rows are written: without a plate there is no colour, so the text goes from
    // PlateType straight to Config.
    EXPECT_EQ(model.PositionText(), L"/FramePos=front/FrameW=270/FrameH=single/PlateType=none/Config=top");
}

TEST_F(MtpfModel, AForcedValueIsForbiddenAgainWhenItsRulesRun)
{
    Choose(L"PlateType", L"sockets");
    model.ApplyRules(L"SocketType", L"wander");
    model.SetValueState(L"SocketCutOut", L"40", 1);
    // Puts the selection where the rules would not allow it: wander sockets with cut-out 40 permit
    // a single output, yet 6 is taken until the rules of NbOutputs run again.
    model.SetValueState(L"NbOutputs", L"6", 1);
    EXPECT_EQ(model.GetSelectedValue(L"NbOutputs"), L"6") << "state 1 selects even a forbidden value";
    model.ApplyRules(L"NbOutputs", L"=");
    EXPECT_EQ(model.GetSelectedValue(L"NbOutputs"), L"1") << "the last allowed value";
    EXPECT_EQ(Offered(L"NbOutputs"), std::vector<std::wstring>{L"1"});

    model.SetValueState(L"NbOutputs", L"<", 1);
    EXPECT_EQ(model.GetSelectedValue(L"NbOutputs"), L"1") << "'<' keeps a selection";
    // A property that does not exist is no error; the call returns 0.
    EXPECT_EQ(model.SetValueState(L"Nothing", L"<", 1), 0);
}

TEST_F(MtpfModel, TheFrameChoicesRestrictThePositionsAndThePlateMaximum)
{
    // Top is selected at this point, but a bottom frame forbids it and allows rear instead, so the
    // selection has to move.
    Choose(L"FramePos", L"bottom");
    EXPECT_EQ(model.GetSelectedValue(L"Config"), L"front") << "top was edited: the first allowed position";
    EXPECT_EQ(Offered(L"Config"), (std::vector<std::wstring>{L"front", L"bottom", L"rear", L"acc"}));
    Choose(L"FrameH", L"double");
    EXPECT_EQ(model.PlateMaximum(), 5);
    EXPECT_EQ(Offered(L"Config"),
              (std::vector<std::wstring>{L"front", L"front2", L"bottom", L"rear", L"rear2", L"acc"}));
    // Going back to single takes front2 and rear2 away again, and the maximum drops from 5 to 3.
    Choose(L"FrameH", L"single");
    EXPECT_EQ(model.PlateMaximum(), 3);
}

TEST_F(MtpfModel, ThePlateTypeBindsItsRows)
{
    struct Case {
        const wchar_t* position;
        // Null leaves the plate type alone, as at acc, which binds no PlateType row.
        const wchar_t* plate;
        std::vector<std::wstring> rows4to12;
    };
    const Case cases[] = {
        {L"front", L"none", {L"PlateType", L"-", L"-", L"-", L"-", L"-", L"-", L"-", L"-"}},
        {L"front", L"sockets",
         {L"PlateType", L"SocketType", L"SocketCutOut", L"NbOutputs", L"Color", L"-", L"-", L"-", L"-"}},
        {L"front", L"breaker",
         {L"PlateType", L"BreakerType", L"Finish", L"NbModules", L"Color", L"-", L"-", L"-", L"-"}},
        {L"front2", L"cutout", {L"PlateType", L"A", L"B", L"C", L"D", L"Color", L"-", L"-", L"-"}},
        {L"front", L"blank", {L"PlateType", L"Color", L"-", L"-", L"-", L"-", L"-", L"-", L"-"}},
        {L"acc", nullptr, {L"RailBar", L"Rail", L"LED", L"-", L"-", L"-", L"-", L"-", L"-"}},
    };
    // Needed for the front2 case, since a single frame does not offer that position.
    Choose(L"FrameH", L"double");
    for (const Case& c : cases) {
        GoTo(c.position);
        if (c.plate)
            Choose(L"PlateType", c.plate);
        const std::vector<std::wstring> rows = RowNames();
        // Rows 4 to 12 are entries 3 to 11: the three frame rows are cut off in front and the
        // position row at the end.
        EXPECT_EQ(std::vector<std::wstring>(rows.begin() + 3, rows.end() - 1), c.rows4to12)
            << c.position << " " << (c.plate ? c.plate : L"");
        EXPECT_EQ(rows.back(), L"Config");
    }
    // Front last held the blank plate, so the breaker is chosen anew. With wqvr, row 6 carries
    // NbPoles where Finish stood, and there is no module count, so Color moves up to row 7 and row
    // 8 is left empty.
    GoTo(L"front");
    Choose(L"PlateType", L"breaker");
    Choose(L"BreakerType", L"wqvr");
    EXPECT_EQ(RowNames()[5], L"NbPoles");
    EXPECT_EQ(RowNames()[6], L"Color");
    EXPECT_EQ(RowNames()[7], L"-");
}

TEST_F(MtpfModel, ModuleCountsFollowTheFinishAndTheWidth)
{
    GoTo(L"front");
    Choose(L"PlateType", L"breaker");
    Choose(L"Finish", L"blank");
    EXPECT_EQ(Offered(L"NbModules"), (std::vector<std::wstring>{L"8", L"12.5"}));
    // Of the two counts allowed, 8 and 12.5, the last one is selected.
    EXPECT_EQ(model.GetSelectedValue(L"NbModules"), L"12.5");
    // Widening the frame replaces both counts: 12.5 is no longer offered, and 21 is the only one
    // left.
    Choose(L"FrameW", L"423");
    EXPECT_EQ(Offered(L"NbModules"), std::vector<std::wstring>{L"21"});
    Choose(L"Finish", L"noblank");
    EXPECT_EQ(Offered(L"NbModules").size(), 41u);
}

TEST_F(MtpfModel, RailsOnADoubleBottomFrameWithTwoRailBars)
{
    Choose(L"FramePos", L"bottom");
    Choose(L"FrameH", L"double");
    GoTo(L"acc");
    Choose(L"RailBar", L"2");
    EXPECT_EQ(Offered(L"Rail"), (std::vector<std::wstring>{L"0", L"1", L"2"}));
    EXPECT_EQ(model.GetSelectedValue(L"Rail"), L"0") << "the row took its first value when bound";
    // Forces a value that this frame does not offer. Running the rules then falls back to the last
    // allowed value, 2, whereas binding the row had selected the first, 0.
    model.SetValueState(L"Rail", L"3", 1);
    model.ApplyRules(L"Rail", L"=");
    EXPECT_EQ(model.GetSelectedValue(L"Rail"), L"2") << "the last allowed value";
    Choose(L"FramePos", L"front");
    // Enters acc again after the frame has moved to the front. The two rail bars chosen at the
    // bottom do not survive, but the range of Rail stays 0 to 2.
    GoTo(L"acc");
    EXPECT_EQ(model.GetSelectedValue(L"RailBar"), L"1") << "two bars only at the bottom";
    EXPECT_EQ(Offered(L"Rail"), (std::vector<std::wstring>{L"0", L"1", L"2"}));
}

TEST_F(MtpfModel, APositionKeepsItsChoicesAndANewOneStartsWithoutAPlate)
{
    GoTo(L"front");
    Choose(L"PlateType", L"sockets");
    Choose(L"SocketCutOut", L"90100");
    // Leaves front for a position without a memory, which must not inherit the sockets or their
    // cut-out.
    GoTo(L"bottom");
    EXPECT_EQ(model.GetSelectedValue(L"PlateType"), L"none");
    GoTo(L"front");
    EXPECT_EQ(model.GetSelectedValue(L"PlateType"), L"sockets");
    EXPECT_EQ(model.GetSelectedValue(L"SocketCutOut"), L"90100");
    EXPECT_EQ(model.PlateCount(), 1);
}

TEST_F(MtpfModel, CutOutsCountWithinTheBoundsTheHintsShow)
{
    struct Case {
        int a, b, c, d;
        bool counts;
    };
    // W 270: A up to 224, C up to 244 - A, B 46 to 130, D up to 150 - B.
    const Case cases[] = {
        {224, 60, 20, 50, true}, {230, 60, 20, 50, false}, {18, 46, 226, 104, true}, {17, 46, 20, 20, false},
        {100, 130, 144, 20, true}, {100, 131, 20, 19, false}, {100, 60, 145, 50, false}, {100, 60, 40, 91, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMtpfConfigModel::CutOutFits(270, c.a, c.b, c.c, c.d), c.counts)
            << c.a << "/" << c.b << "/" << c.c << "/" << c.d;

    Choose(L"FrameH", L"double");
    GoTo(L"front2");
    Choose(L"PlateType", L"cutout");
    // The numbers go straight into the model, so the position is recorded once after all four and
    // then counted.
    for (const auto& [name, typed] : {std::pair{L"A", L"224"}, {L"B", L"60"}, {L"C", L"20"}, {L"D", L"50"}})
        model.SetFreeNumber(name, typed);
    Save();
    EXPECT_EQ(model.PlateCount(), 1);
    // A alone moves past 224. The plate stays a cut-out but no longer counts.
    model.SetFreeNumber(L"A", L"230");
    Save();
    EXPECT_EQ(model.PlateCount(), 0);
}

TEST_F(MtpfModel, FreeNumbersKeepPositiveIntegersOnly)
{
    // The last entry is all digits but too large for a 32-bit integer, so it is dropped like text
    // that is no number.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"07", L"7"}, {L"0", L""}, {L"abc", L""}, {L"-5", L""}, {L"120", L"120"}, {L"99999999999", L""}};
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(model.SetFreeNumber(L"A", typed), kept) << typed;
}

TEST_F(MtpfModel, AcceptanceChecksNeedABreakerSocketsAndBigSocketsForAMouldedCaseBreaker)
{
    // With no plates at all both breaker and sockets are missing, and the breaker is the one
    // reported. A result of 0 means every check passed.
    EXPECT_EQ(model.FailedCheck(), CMtpfConfigModel::kNoBreaker);
    GoTo(L"front");
    Choose(L"PlateType", L"breaker");
    EXPECT_EQ(model.FailedCheck(), CMtpfConfigModel::kNoSockets);
    GoTo(L"top");
    Choose(L"PlateType", L"sockets");
    GoTo(L"bottom");
    Choose(L"PlateType", L"sockets");
    EXPECT_EQ(model.FailedCheck(), 0u);
    GoTo(L"front");
    // The same three plates passed a moment ago; changing only the breaker type makes the panel
    // sockets insufficient.
    Choose(L"BreakerType", L"wqvr");
    Save();
    EXPECT_EQ(model.FailedCheck(), CMtpfConfigModel::kBreakerNeedsBigSockets);
    GoTo(L"bottom");
    Choose(L"SocketType", L"wander");
    // One plate with big sockets is enough: the sockets at the top are still the ones chosen
    // first.
    Choose(L"SocketCutOut", L"40");
    EXPECT_EQ(model.FailedCheck(), 0u);
    EXPECT_EQ(model.PlateCount(), 3);
}

TEST_F(MtpfModel, TheConfigurationTextCarriesTheCurrentFrameInEveryPosition)
{
    GoTo(L"front");
    Choose(L"PlateType", L"blank");
    // The top was recorded while the frame was 270 wide. The text still gives 423 there, because
    // the frame keys are written from the current selection and not from each position's memory.
    Choose(L"FrameW", L"423");
    const std::wstring text = model.ConfigurationText();
    // The top appears although nothing was chosen there, since the fixture recorded it at the
    // start; positions never visited are absent.
    EXPECT_EQ(text, L"/FramePos=front/FrameW=423/FrameH=single/PlateType=none/Config=top|"
                    L"/FramePos=front/FrameW=423/FrameH=single/PlateType=blank/Color=9001/Config=front|");
    // Read back by a new model: the positions and the frame of the last one.
    CMtpfConfigModel again;
    again.AddStandardProperties();
    again.BindStandardRows();
    again.ApplyRules(L"Config", L"=");
    again.LoadConfiguration(text);
    EXPECT_EQ(again.GetSelectedValue(L"FrameW"), L"423");
    // Loading fills the memory of the positions; the plate in front is brought back as in GoTo, by
    // restoring first and choosing the position after.
    again.RestorePosition(L"front");
    again.ApplyRules(L"Config", L"front");
    EXPECT_EQ(again.GetSelectedValue(L"PlateType"), L"blank");
}

TEST_F(MtpfModel, AStartingTextWithoutAFrameLeavesTheFrameUnselected)
{
    // Three ways to hold no usable record: a reference list, a text whose leading bar ends the
    // reading before the frame behind it is seen, and a text with no closing bar.
    for (const wchar_t* text : {L"/Refs=A1=2|B", L"|/FramePos=bottom/Config=front|", L"no bar"}) {
        CMtpfConfigModel fresh;
        fresh.AddStandardProperties();
        fresh.BindStandardRows();
        fresh.LoadConfiguration(text);
        EXPECT_EQ(fresh.GetSelectedValue(L"FramePos"), L"") << text;
        EXPECT_EQ(fresh.GetSelectedValue(L"FrameW"), L"") << text;
        // Nothing was put into the memory of the first position either.
        EXPECT_EQ(fresh.PositionTextOf(1), L"") << text;
    }
}

// A bottom frame has the code of the same front frame plus 4: 0 becomes 4 and 3 becomes 7. The
// reference tells front from bottom only for the double frames, where the extra size also goes
// into a different dimension: the second in front (392), the third at the bottom (396).
TEST(MtpfFrame, TheFrameChoicesGiveCodeReferenceAndDimensions)
{
    struct Case {
        const wchar_t *pos, *width, *height;
        int code;
        const wchar_t* reference;
        std::array<int, 6> dims;
    };
    const Case cases[] = {
        {L"front", L"270", L"single", 0, L"JSD270MF41", {270, 210, 214, 235, 108, 0}},
        {L"front", L"423", L"double", 3, L"JSD423MF42", {423, 392, 214, 388, 108, 0}},
        {L"bottom", L"270", L"single", 4, L"JSD270MF41", {270, 210, 214, 235, 108, 0}},
        {L"bottom", L"423", L"double", 7, L"JSD423MF43", {423, 210, 396, 388, 108, 0}},
    };
    for (const Case& c : cases) {
        CMtpfConfigModel model;
        // No rows are bound here: the frame data needs just the three frame properties.
        model.AddStandardProperties();
        model.ApplyRules(L"FramePos", c.pos);
        model.ApplyRules(L"FrameW", c.width);
        model.ApplyRules(L"FrameH", c.height);
        const CMtpfFrame frame = model.Frame();
        EXPECT_EQ(frame.m_nCode, c.code) << c.reference;
        EXPECT_EQ(frame.m_strReference, c.reference);
        EXPECT_EQ(frame.m_nDims, c.dims) << c.reference;
    }
}

TEST(MtpfText, ConfigKeysAreReadAndReplacedInPlace)
{
    const std::wstring text = L"/FrameW=270/PlateType=sockets/Config=front";
    EXPECT_EQ(GetConfigKey(L"PlateType", text), L"sockets");
    EXPECT_EQ(GetConfigKey(L"Config", text), L"front");
    // A key has to match whole. Frame is the beginning of FrameW but finds nothing.
    EXPECT_EQ(GetConfigKey(L"Frame", text), L"");
    EXPECT_EQ(SetConfigKey(L"FrameW", L"423", text), L"/FrameW=423/PlateType=sockets/Config=front");
    // A key that is not there yet is added at the end; an existing one keeps its place, as FrameW
    // does above.
    EXPECT_EQ(SetConfigKey(L"FrameH", L"double", text), text + L"/FrameH=double");
    EXPECT_EQ(SetConfigKey(L"Config", L"front", text), text);
}

TEST(MtpfText, PositionsExpandIntoPlateAndAccessoryReferences)
{
    const std::wstring frame = L"/FramePos=front/FrameW=270/FrameH=single";
    struct Case {
        std::wstring position;
        std::vector<std::wstring> refs;
    };
    // One or more outputs decide the form: two panel outputs give the plain JSD270PS2X6585, three
    // give the X form with count, cut-out and colour after the gap. The cut-out is written as S
    // for panel and as D for wander. At acc, Rail=3 repeats its reference three times, while two
    // rail bars share one. A record without a width, with no plate, or with negative counts yields
    // nothing.
    const Case cases[] = {
        {frame + L"/PlateType=sockets/SocketType=panel/SocketCutOut=6585/NbOutputs=2/Color=9001/Config=front",
         {L"JSD270PS2X6585"}},
        {frame + L"/PlateType=sockets/SocketType=panel/SocketCutOut=6585/NbOutputs=3/Color=9001/Config=front",
         {L"JSD270PSX" + Gap() + L"N=3,S=6585,RAL=9001"}},
        {L"/FrameW=423/PlateType=breaker/BreakerType=zarn7/Finish=blank/NbModules=21/Color=9001/Config=front",
         {L"JSD423PM21"}},
        {frame + L"/PlateType=breaker/BreakerType=wqvr/NbPoles=4/Color=3001/Config=front",
         {L"JSD270PN4X" + Gap() + L"RAL=3001"}},
        {frame + L"/PlateType=cutout/A=100/B=60/C=40/D=50/Color=9001/Config=front2",
         {L"JSD270PRX" + Gap() + L"A=100,B=60,C=40,D=50,RAL=9001"}},
        {frame + L"/RailBar=2/Rail=3/LED=1/Config=acc",
         {L"JSD270SB", L"JSD270RS", L"JSD270RS", L"JSD270RS", L"JSD270LA"}},
        {frame + L"/PlateType=sockets/SocketType=wander/SocketCutOut=25/NbOutputs=3/Color=5005/Config=top",
         {L"JSD270PGX" + Gap() + L"N=3,D=25,RAL=5005"}},
        {frame + L"/PlateType=blank/Color=9001/Config=top", {L"JSD270PB"}},
        {L"/FramePos=front/PlateType=blank/Config=top", {}},
        {frame + L"/PlateType=none/Config=top", {}},
        {frame + L"/RailBar=-3/Rail=-1/LED=0/Config=acc", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expanded(c.position + L"|"), c.refs) << std::string(c.position.begin(), c.position.end());
    EXPECT_EQ(Expanded(cases[0].position), std::vector<std::wstring>{}) << "text after the last '|' is ignored";
    EXPECT_EQ(Expanded(L"|" + cases[0].position + L"|"), std::vector<std::wstring>{}) << "a leading '|' ends it";
    // Asks for more rails than there are slots; expansion stops when the twentieth is filled.
    EXPECT_EQ(Expanded(frame + L"/RailBar=1/Rail=25/Config=acc|").size(), 20u);
}

TEST(MtpfText, ReferenceListsExpandByQuantity)
{
    struct Case {
        std::wstring text;
        std::vector<std::wstring> refs;
    };
    // The first case gives A1 three times, B2 once because it names no quantity, nothing for C3=0
    // or the blank entry, and D4 once. Blanks around a reference are trimmed, and an entry with no
    // name, a negative quantity or a quantity that is no number is skipped. Without the leading
    // slash the text is no list at all.
    const Case cases[] = {
        {L"/Refs=|A1=3|B2|C3=0|  |D4", {L"A1", L"A1", L"A1", L"B2", L"D4"}},
        {L"/Refs=A1", {L"A1"}},
        {L"/Refs= X9 =2|=4|Y=-1|Z=abc", {L"X9", L"X9"}},
        {L"/Refs=", {}},
        {L"Refs=A1", {}},
        {L"/Refs=A=99999999999|B", std::vector<std::wstring>(20, L"A")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expanded(c.text), c.refs) << std::string(c.text.begin(), c.text.end());
    // The 25 pieces of A1 take all twenty slots, so B2 finds no room.
    const std::vector<std::wstring> capped = Expanded(L"/Refs=A1=25|B2");
    EXPECT_EQ(capped, std::vector<std::wstring>(20, L"A1"));
}

TEST(MtpfText, OnlyATapOffUnitHasReferences)
{
    CDev unit;
    unit.m_nType = CDev::typeTapOff;
    unit.SetProp(L"MTPF", L"/Refs=A1=2");
    CMtpfReferences refs;
    // Left in a slot that the new expansion does not reach, to show that the old contents are
    // cleared first.
    refs[5] = L"stale";
    ExpandMtpfReferences(&unit, refs);
    EXPECT_EQ(refs[0], L"A1");
    EXPECT_EQ(refs[1], L"A1");
    EXPECT_EQ(refs[5], L"");
    // The unit keeps its MTPF text; the changed type alone makes the references disappear.
    unit.m_nType = CDev::typeStraight;
    ExpandMtpfReferences(&unit, refs);
    EXPECT_EQ(refs[0], L"");
    ExpandMtpfReferences(nullptr, refs);
    EXPECT_EQ(refs[0], L"");
}

} // namespace
