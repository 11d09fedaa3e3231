#pragma once
// What a box (and the scene that lists it) needs to know of the element that
// owns it, of that element's run and of the run's document. The run element
// implements it; every query answers for the present state.

#include "document/C3DPoint.h"

#include <cstdint>
#include <string>
#include <string_view>

class CBox;
class CBoxProjector;

class CBoxOwner {
public:
    enum { kBoxSlots = 25, kBodySlot = 6 };

    // The element.
    virtual int GetType() const = 0;                // 0..14
    virtual std::uint32_t GetCode() const = 0;      // subtype bits 0-7, variant 8-11, joint mark 12-15 ...
    virtual int GetEntryPort() const = 0;           // port of the parent at which the element hangs
    virtual int GetOrientation() const = 0;         // 16, 32, 64 or 128
    virtual int GetLength() const = 0;              // catalogue length, mm
    virtual int GetDrawnLength() const = 0;         // drawn length, mm
    virtual C3DPoint GetPosition() const = 0;
    virtual bool IsPlaced() const = 0;
    virtual CBox* GetBox(int slot) const = 0;       // slot 0..24; null when empty
    virtual CBoxOwner* GetNeighbour(int port) const = 0; // port 0..5; null when none
    // Sum of catalogue (which = 0) or drawn lengths along the straight chain
    // from the element through `port` (-1: toward the parent).
    virtual int GetChainLength(int port, int which) const = 0;
    virtual const std::wstring* GetElementProp(std::wstring_view name) const = 0;

    // The element's run: its calculation state (0 not calculated) and its
    // properties ("Catalog", "Calibre", "COTE_NEUTRE", "Neutral" ...).
    virtual int GetRunCalcState() const = 0;
    virtual const std::wstring* GetRunProp(std::wstring_view name) const = 0;

    // The run's document: its scene (null when none) and its list of
    // upstream equipment boxes, in list order.
    virtual const CBoxProjector* GetScene() const = 0;
    virtual int GetEquipmentBoxCount() const = 0;
    virtual const CBox* GetEquipmentBox(int index) const = 0;

    // The outlet layout of a straight length's box on one face, as the
    // element's outlets are placed: fills the shared position cache.
    virtual void ComputeOutlets(CBox& box, int face, int flag) const = 0;

protected:
    ~CBoxOwner() = default;
};
