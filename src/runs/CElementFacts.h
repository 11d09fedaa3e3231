#pragma once
// What the face markings, outlets and details read of an element beyond its
// boxes: its phase order, its run's flags, element count and options, its
// shown length, and the scene it is drawn in. The default answers come from
// the run element (CDev) and its run; tests give their own answers by
// overriding.

#include <cstdint>
#include <string_view>

class CBoxOwner;
class CScene3D;

class CElementFacts {
public:
    virtual ~CElementFacts() = default;

    // The answers of the run element and its run.
    static const CElementFacts& Default();

    // The phase-order code along the run (0..5, bit 7 when read backwards);
    // 0 for an element outside a run.
    virtual int PhaseOrder(const CBoxOwner& element, int direction) const;
    // The run's flags word; 0 outside a run.
    virtual std::uint32_t RunFlags(const CBoxOwner& element) const;
    // The number of elements of the run: the longest walk along a run.
    virtual int ElementCount(const CBoxOwner& element) const;
    // The range's element option ("EH44", "ED31") read for the element.
    virtual bool Option(const CBoxOwner& element, std::wstring_view option) const;
    // The element's shown length.
    virtual int ShownLength(const CBoxOwner& element) const;
    // The scene of the element's document; null when none.
    virtual const CScene3D* Scene(const CBoxOwner& element) const;
};
