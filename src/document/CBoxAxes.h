#pragma once
// The unit axes of a box: width (1), height (2) and length (3). Nearly
// every box lies along the world axes; the few turned ones keep their axes
// on the heap, so that a box carries one pointer instead of nine numbers.

#include "document/C3DPoint.h"

#include <array>
#include <cstring>
#include <memory>

class CBoxAxes {
public:
    using Axes = std::array<C3DPoint, 3>;
    static constexpr Axes kWorld{C3DPoint(1, 0, 0), C3DPoint(0, 1, 0), C3DPoint(0, 0, 1)};

    CBoxAxes() = default;
    CBoxAxes(const CBoxAxes& other) : m_pTurned(Copy(other)) {}
    CBoxAxes& operator=(const CBoxAxes& other)
    {
        if (this != &other)
            m_pTurned = Copy(other);
        return *this;
    }

    const Axes& Get() const { return m_pTurned ? *m_pTurned : kWorld; }
    // Whether the axes are those of the world, bit for bit.
    bool IsWorld() const { return !m_pTurned; }
    void Set(const Axes& axes)
    {
        if (std::memcmp(axes.data(), kWorld.data(), sizeof(Axes)) == 0)
            m_pTurned.reset();
        else if (m_pTurned)
            *m_pTurned = axes;
        else
            m_pTurned = std::make_unique<Axes>(axes);
    }

private:
    static std::unique_ptr<Axes> Copy(const CBoxAxes& other)
    {
        return other.m_pTurned ? std::make_unique<Axes>(*other.m_pTurned) : nullptr;
    }

    std::unique_ptr<Axes> m_pTurned; // null: the world axes
};
