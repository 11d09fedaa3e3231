#pragma once
// A stand-in for the element that owns boxes: its type, code, direction
// port, boxes, neighbours and the properties of the element and its run are
// set by the test, and its scene is the one given. Boxes it makes are laid
// out at the origin (or where the test says), their faces flagged for the
// scene's view.

#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CScene3D.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qlm::test {

// An element as a box sees it, set up by the test.
class CBoxOwnerStandIn : public CBoxOwner {
public:
    int GetType() const override { return type; }
    std::uint32_t GetCode() const override { return code; }
    int GetEntryPort() const override { return entry; }
    int GetOrientation() const override { return 16; }
    int GetLength() const override { return 1000; }
    int GetDrawnLength() const override { return 1000; }
    C3DPoint GetPosition() const override { return {}; }
    bool IsPlaced() const override { return true; }
    CBox* GetBox(int slot) const override { return slot >= 0 && slot < kBoxSlots ? boxes[slot].get() : nullptr; }
    CBoxOwner* GetNeighbour(int port) const override { return port >= 0 && port < 6 ? neighbours[port] : nullptr; }
    int GetChainLength(int, int) const override { return 0; }
    const std::wstring* GetElementProp(std::wstring_view name) const override { return Find(props, name); }
    int GetRunCalcState() const override { return calculated; }
    const std::wstring* GetRunProp(std::wstring_view name) const override { return Find(runProps, name); }
    const CBoxProjector* GetScene() const override { return scene; }
    int GetEquipmentBoxCount() const override { return 0; }
    const CBox* GetEquipmentBox(int) const override { return nullptr; }
    void ComputeOutlets(CBox&, int, int) const override {}

    // A box in the slot, sizeX x sizeY x sizeZ in world units (the box's
    // axes are the world's, its length along z), centred at `centre`.
    CBox& AddBox(int slot, int sizeX, int sizeY, int sizeZ, std::uint32_t colour, int kind = 0,
                 const C3DPoint& centre = C3DPoint(0, 0, 0))
    {
        auto box = std::make_unique<CBox>();
        box->m_pOwner = this;
        box->m_nStyle = colour;
        box->Set(centre, sizeZ, sizeX, sizeY);
        scene->UpdateFaceFlags(*box);
        box->m_nFaceFlags |= static_cast<std::uint32_t>(kind) << 28;
        boxes[static_cast<std::size_t>(slot)] = std::move(box);
        return *boxes[static_cast<std::size_t>(slot)];
    }

    int type = 1;
    std::uint32_t code = 0;
    int entry = 5;
    int calculated = 0;
    std::array<std::unique_ptr<CBox>, kBoxSlots> boxes;
    std::array<CBoxOwner*, 6> neighbours{};
    std::map<std::wstring, std::wstring, std::less<>> props;
    std::map<std::wstring, std::wstring, std::less<>> runProps;
    const CScene3D* scene = nullptr;

private:
    static const std::wstring* Find(const std::map<std::wstring, std::wstring, std::less<>>& map, std::wstring_view key)
    {
        const auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }
};

} // namespace qlm::test
