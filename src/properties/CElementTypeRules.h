#pragma once
// The rules of the element type page apart from its controls: which rows of
// the run's element-type table the variant list offers, the texts of its
// items, the element's current variant, the code word a chosen variant
// gives, the "ED" option written into a calculated reference, the kit
// offset's scroll steps and range, and the joint-mark toggle.

#include <cstdint>
#include <functional>
#include <string>

struct CDevTypeRow;
class CDev;

class CElementTypeRules {
public:
    // What the list is filled for.
    struct Context {
        std::wstring catalog; // the run's whole catalogue code
        int calibre = 0;
        int neutral = 0;
        bool body = false;      // the element itself is selected (else a port)
        int type = 0;           // the element's type
        int category = 0;       // its category in the type table
        int entryPort = 0;
        bool neighbourAt2 = false;
        bool neighbourAt3 = false;
        bool packAbove = false; // [Design] "JTpackAbove"
        bool calculated = false;
        bool stock = false;     // the run's "STOCK" is 1
        int straightVariant = 0; // the element's straight-length variant
    };
    enum class Verdict {
        keep,
        skip,
        // Skipped, and the element has this variant: it goes back to subtype 0.
        skipAndReset
    };
    static Verdict Filter(const CDevTypeRow& row, const Context& context, int current);

    // The item text of a row: its label (a number stands for a text of the
    // program) and the range's additions.
    using Texts = std::function<std::wstring(unsigned)>;
    static std::wstring ItemText(const CDevTypeRow& row, const Context& context, const Texts& text);

    // The element's current variant: with a port selected the straight
    // variant (where the range folds straight variant 4 into 1, 4 counts as
    // 1 while filling), else the subtype (a kit of subtype 0 placed by the
    // calculation counts as 1 while filling).
    static int CurrentVariant(const CDev& element, bool body, bool filling, bool foldsVariant4);

    // The code word of a variant chosen by the item data: the subtype, the
    // flags of the item's hundreds kept where the code has them (none when
    // the upstream kind bits are 01 on entry port 2 or 3).
    static std::uint32_t VariantCode(std::uint32_t code, int itemData, int entryPort);

    // The ED option in a calculated reference (checked or not); false when
    // the reference does not carry it or nothing changes.
    static bool EditEdReference(std::wstring& reference, bool checked);

    // The scroll bar's new kit position for a scroll code (-1: `given` is a
    // typed distance to an end, turned into an offset with the kit length
    // S); false for a code that moves nothing.
    static bool KitTarget(int code, int given, int current, int kitLength, int& target);
    // The kit offset's bound H (the range is -H..H): half the room the
    // element leaves in the kit, less the margin; never below 0.
    static int KitLimit(int kitLength, int elementLength, int margin);

    // The joint mark (code bits 12 to 15) after a toggle.
    static int ToggledMark(int mark, int type, int subtype, bool calculated);
};
