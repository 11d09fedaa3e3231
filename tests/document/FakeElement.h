/*
 * Lets box and scene code run against an owner whose answers are plain fields, with no real run or
 * document behind it. A test fills a FakeRun, builds elements on it, gives them boxes and attaches
 * them to each other. The code under test then asks through the CBoxOwner interface and gets these
 * values back unchanged. Elements share the state of their run by reference, so a change to it
 * shows at once in each of them.
 */
#pragma once
// A small stand-in for a run element: the data a box and the scene read of
// their owner, set directly by the tests.

#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/Ports.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qlm::test {

// Has to outlive the elements built on it. The scene and the equipment boxes are only pointed to
// and stay owned by the test.
struct FakeRun {
    int calcState = 0;
    // The transparent comparison allows a lookup by string view without building a string.
    std::map<std::wstring, std::wstring, std::less<>> props;
    const CBoxProjector* scene = nullptr;
    std::vector<const CBox*> equipment;
};

// Owns its boxes but not its neighbours, so attached elements must stay alive and in place while
// they are used.
class FakeElement : public CBoxOwner {
public:
    explicit FakeElement(FakeRun& run, int type = 1) : m_run(run), m_nType(type) {}

    // A new box in `slot` owned by this element.
    CBox& AddBox(int slot)
    {
        auto& box = m_boxes[static_cast<std::size_t>(slot)];
        // A box already in the slot is destroyed here, which ends references to it.
        box = std::make_unique<CBox>();
        box->m_pOwner = this;
        return *box;
    }
    CBox* Box(int slot) const { return m_boxes[static_cast<std::size_t>(slot)].get(); }
    // Moves the box of slot `from` to slot `to` (what was there goes).
    void MoveBox(int from, int to)
    {
        // The box keeps its address and its owner, and the slot it came from is left empty.
        m_boxes[static_cast<std::size_t>(to)] = std::move(m_boxes[static_cast<std::size_t>(from)]);
    }
    // Needs a body box added beforehand, as the pointer is not checked.
    CBox& Body() const { return *Box(kBodySlot); }

    // Hangs `child` at `port` of this element.
    void Attach(int port, FakeElement& child)
    {
        // Links both ways: the child records the port it hangs at and finds this element at its
        // own opposite port.
        m_neighbours[static_cast<std::size_t>(port)] = &child;
        child.m_nEntryPort = port;
        child.m_neighbours[static_cast<std::size_t>(OppositePort(port))] = this;
    }

    int GetType() const override { return m_nType; }
    std::uint32_t GetCode() const override { return m_nCode; }
    int GetEntryPort() const override { return m_nEntryPort; }
    int GetOrientation() const override { return m_nOrientation; }
    int GetLength() const override { return m_nLength; }
    int GetDrawnLength() const override { return m_nDrawnLength; }
    C3DPoint GetPosition() const override { return m_ptPos; }
    bool IsPlaced() const override { return m_bPlaced; }
    CBox* GetBox(int slot) const override
    {
        // An out-of-range slot gives null, the same as an empty one.
        return slot >= 0 && slot < kBoxSlots ? m_boxes[static_cast<std::size_t>(slot)].get() : nullptr;
    }
    CBoxOwner* GetNeighbour(int port) const override
    {
        return port >= 0 && port < 6 ? m_neighbours[static_cast<std::size_t>(port)] : nullptr;
    }
    // The same length is returned whatever the arguments.
    int GetChainLength(int, int) const override { return m_nChainLength; }
    const std::wstring* GetElementProp(std::wstring_view name) const override { return Find(m_props, name); }
    int GetRunCalcState() const override { return m_run.calcState; }
    const std::wstring* GetRunProp(std::wstring_view name) const override { return Find(m_run.props, name); }
    const CBoxProjector* GetScene() const override { return m_run.scene; }
    int GetEquipmentBoxCount() const override { return static_cast<int>(m_run.equipment.size()); }
    // The index is not checked and must be below the equipment count.
    const CBox* GetEquipmentBox(int index) const override { return m_run.equipment[static_cast<std::size_t>(index)]; }
    void ComputeOutlets(CBox& box, int face, int flag) const override
    {
        // Without a function set by the test, the box is left as it is.
        if (m_outlets)
            m_outlets(box, face, flag);
    }

    FakeRun& m_run;
    int m_nType;
    std::uint32_t m_nCode = 0;
    int m_nEntryPort = 1;
    int m_nOrientation = 16;
    int m_nLength = 0;
    int m_nDrawnLength = 0;
    int m_nChainLength = 0;
    C3DPoint m_ptPos;
    bool m_bPlaced = true;
    std::map<std::wstring, std::wstring, std::less<>> m_props;
    std::function<void(CBox&, int, int)> m_outlets;

private:
    static const std::wstring* Find(const std::map<std::wstring, std::wstring, std::less<>>& map,
                                    std::wstring_view name)
    {
        const auto it = map.find(name);
        // The pointer leads into the map and tells a missing property, null, from an empty one.
        return it == map.end() ? nullptr : &it->second;
    }

    std::array<std::unique_ptr<CBox>, kBoxSlots> m_boxes;
    // The braces make all six neighbours start as null.
    std::array<FakeElement*, 6> m_neighbours{};
};

} // namespace qlm::test
