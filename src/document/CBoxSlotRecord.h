#pragma once
// Where a slot map keeps one box: the map and the entry there. The box
// carries it so that the map finds the box without hashing its address.
// A copy of a box is a box of its own, in no map: copying never carries the
// record along, and assigning leaves the target's record as it is.

class CBoxSlotRecord {
public:
    CBoxSlotRecord() = default;
    CBoxSlotRecord(const CBoxSlotRecord&) {}
    CBoxSlotRecord& operator=(const CBoxSlotRecord&) { return *this; }

    const void* m_pMap = nullptr; // the map that wrote it; null when free
    int m_nEntry = -1;
};
