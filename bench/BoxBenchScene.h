/*
 * Builds a grid of boxes that can be drawn without a document or runs. Each box asks its owner for
 * its surroundings, and the owner here answers with constants, its one box and the shared scene.
 * The constructor sets the view first, then places each box and computes its face flags, so the
 * scene is ready to draw once constructed. Boxes and owners point to each other and to the scene
 * by plain pointers, so the scene object must stay where it was built.
 */
#pragma once
// A scene of many element boxes for the drawing benchmarks: straight
// lengths in rows, each box owned by an element of its own, seen from the
// first oblique preset.

#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CScene3D.h"

#include <memory>
#include <string>
#include <vector>

class CBenchOwner : public CBoxOwner {
public:
    int GetType() const override { return 1; }
    std::uint32_t GetCode() const override { return 0; }
    int GetEntryPort() const override { return 4; }
    int GetOrientation() const override { return 16; }
    int GetLength() const override { return 1000; }
    int GetDrawnLength() const override { return 1000; }
    C3DPoint GetPosition() const override { return {}; }
    bool IsPlaced() const override { return true; }
    // Only the body slot holds a box; other slots give null, as do the neighbour and property
    // queries, so each box stands alone.
    CBox* GetBox(int slot) const override { return slot == kBodySlot ? body.get() : nullptr; }
    CBoxOwner* GetNeighbour(int) const override { return nullptr; }
    int GetChainLength(int, int) const override { return 0; }
    const std::wstring* GetElementProp(std::wstring_view) const override { return nullptr; }
    int GetRunCalcState() const override { return 0; }
    const std::wstring* GetRunProp(std::wstring_view) const override { return nullptr; }
    const CBoxProjector* GetScene() const override { return scene; }
    int GetEquipmentBoxCount() const override { return 0; }
    const CBox* GetEquipmentBox(int) const override { return nullptr; }
    void ComputeOutlets(CBox&, int, int) const override {}

    std::unique_ptr<CBox> body;
    const CScene3D* scene = nullptr;
};

// `count` straight lengths of 1000 x 200 x 100 in rows of 100, 1200 apart.
class CBenchScene {
public:
    explicit CBenchScene(int count)
    {
        m_scene.SetRotation(330, 315, 0, false, false);
        for (int i = 0; i < count; ++i) {
            auto owner = std::make_unique<CBenchOwner>();
            owner->scene = &m_scene;
            owner->body = std::make_unique<CBox>();
            CBox& box = *owner->body;
            box.m_pOwner = owner.get();
            box.m_nStyle = 0x00C86428u;
            box.SetAxes({C3DPoint(0, 1, 0), C3DPoint(0, 0, 1), C3DPoint(1, 0, 0)});
            // Box 250 falls in column 50 of row 2 and sits at (60000, 1200, 0). Lengths of 1000 at
            // a pitch of 1200 leave gaps of 200.
            box.Set(C3DPoint((i % 100) * 1200.0, (i / 100) * 600.0, 0), 1000, 200, 100);
            // Comes after the axes, position and size are set, and after the rotation above; a
            // later change to any of them would need the flags computed again.
            m_scene.UpdateFaceFlags(box);
            m_boxes.push_back(&box);
            m_owners.push_back(std::move(owner));
        }
    }
    const std::vector<CBox*>& Boxes() const { return m_boxes; }

private:
    CScene3D m_scene;
    // Declared after m_scene, so the owners and their boxes are destroyed while the scene they
    // point to still exists.
    std::vector<std::unique_ptr<CBenchOwner>> m_owners;
    std::vector<CBox*> m_boxes;
};
