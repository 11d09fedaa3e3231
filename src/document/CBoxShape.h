#pragma once
// What few boxes carry, kept off the box on the heap so that a box holds one
// pointer for it: turned unit axes (width (1), height (2), length (3)) and
// corners listed one by one (those of a turned or flat box, corners written
// directly or loaded). A box along the world axes with every extent above
// zero computes its corners from its centre and extents and carries neither.

#include "document/C3DPoint.h"

#include <array>
#include <cstring>
#include <memory>

class CBoxShape {
public:
    using Axes = std::array<C3DPoint, 3>;
    using Corners = std::array<C3DPoint, 8>;
    static constexpr Axes kWorld{C3DPoint(1, 0, 0), C3DPoint(0, 1, 0), C3DPoint(0, 0, 1)};

    CBoxShape() = default;
    CBoxShape(const CBoxShape& other) : m_pRare(Copy(other)) {}
    CBoxShape& operator=(const CBoxShape& other)
    {
        if (this != &other)
            m_pRare = Copy(other);
        return *this;
    }

    const Axes& GetAxes() const { return m_pRare && m_pRare->m_bTurned ? m_pRare->m_Axes : kWorld; }
    // Whether the axes are those of the world, bit for bit.
    bool IsWorld() const { return !m_pRare || !m_pRare->m_bTurned; }
    void SetAxes(const Axes& axes)
    {
        const bool turned = std::memcmp(axes.data(), kWorld.data(), sizeof(Axes)) != 0;
        if (turned)
            Rare().m_Axes = axes;
        if (turned || m_pRare)
            m_pRare->m_bTurned = turned;
        DropWhenEmpty();
    }

    // The listed corners; null when none are listed.
    const Corners* GetCorners() const { return m_pRare && m_pRare->m_bListed ? &m_pRare->m_Corners : nullptr; }
    void ListCorners(const Corners& corners)
    {
        Rare().m_Corners = corners;
        m_pRare->m_bListed = true;
    }
    void DropCorners()
    {
        if (!m_pRare)
            return;
        m_pRare->m_bListed = false;
        DropWhenEmpty();
    }

private:
    struct RareParts {
        Axes m_Axes = kWorld;
        Corners m_Corners{};
        bool m_bTurned = false;
        bool m_bListed = false;
    };

    static std::unique_ptr<RareParts> Copy(const CBoxShape& other)
    {
        return other.m_pRare ? std::make_unique<RareParts>(*other.m_pRare) : nullptr;
    }
    RareParts& Rare()
    {
        if (!m_pRare)
            m_pRare = std::make_unique<RareParts>();
        return *m_pRare;
    }
    void DropWhenEmpty()
    {
        if (m_pRare && !m_pRare->m_bTurned && !m_pRare->m_bListed)
            m_pRare.reset();
    }

    std::unique_ptr<RareParts> m_pRare; // null: world axes, no corners listed
};
