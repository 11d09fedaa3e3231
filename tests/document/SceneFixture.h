#pragma once
// A scene with elements whose boxes it projects, and an independent way to
// tell which of two boxes is in front: casting lines of sight through both.

#include "document/CBox.h"
#include "document/CScene3D.h"

#include "FakeElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qlm::test {

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() { run.scene = &scene; }

    FakeElement& Element(int type = 1)
    {
        elements.push_back(std::make_unique<FakeElement>(run, type));
        return *elements.back();
    }
    // A new element of `type` whose body has this centre and these extents.
    CBox& Body(const C3DPoint& centre, int length, int width, int height, int type = 1)
    {
        CBox& body = Element(type).AddBox(CBoxOwner::kBodySlot);
        body.Set(centre, length, width, height);
        return body;
    }
    std::vector<CBox*> Order() const { return scene.GetDisplayList().Boxes(); }
    int Position(const CBox* box) const
    {
        const std::vector<CBox*> order = Order();
        return static_cast<int>(std::find(order.begin(), order.end(), box) - order.begin());
    }

    // The depths (back, front) over which the line of sight through the view
    // point (x, y) runs inside the box; none when it misses.
    std::optional<std::pair<double, double>> Span(const CBox& box, double x, double y) const
    {
        const C3DPoint origin = scene.Unrotate({x, y, 0}) - box.m_Centre;
        const C3DPoint& toViewer = scene.GetViewDirection();
        const double half[3] = {box.m_nWidth / 2.0, box.m_nHeight / 2.0, box.m_nLength / 2.0};
        double lo = -1e300, hi = 1e300;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const double at = CScene3D::DotProduct(origin, box.Axes()[axis]);
            const double rate = CScene3D::DotProduct(toViewer, box.Axes()[axis]);
            if (std::abs(rate) < 1e-12) {
                if (std::abs(at) >= half[axis])
                    return std::nullopt;
                continue;
            }
            double t0 = (-half[axis] - at) / rate, t1 = (half[axis] - at) / rate;
            if (t0 > t1)
                std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
        }
        if (hi - lo < 1.0)
            return std::nullopt;
        return std::make_pair(lo, hi);
    }

    // Whether a lies in front of b (1), behind (-1), or they do not overlap
    // on screen by more than `margin` (0), from lines of sight sampled over
    // the common part of their view bounds; 2 when the samples disagree.
    int FrontByLinesOfSight(const CBox& a, const CBox& b, double margin = 3.0, int samples = 40) const
    {
        const double x0 = std::max(a.m_ProjMin.m_x, b.m_ProjMin.m_x), x1 = std::min(a.m_ProjMax.m_x, b.m_ProjMax.m_x);
        const double y0 = std::max(a.m_ProjMin.m_y, b.m_ProjMin.m_y), y1 = std::min(a.m_ProjMax.m_y, b.m_ProjMax.m_y);
        if (x1 - x0 <= 2 * margin || y1 - y0 <= 2 * margin)
            return 0;
        int result = 0;
        const auto hitsWell = [&](const CBox& box, double x, double y) {
            return Span(box, x, y) && Span(box, x - margin, y) && Span(box, x + margin, y) &&
                   Span(box, x, y - margin) && Span(box, x, y + margin);
        };
        for (int i = 0; i <= samples; ++i)
            for (int j = 0; j <= samples; ++j) {
                const double x = x0 + (x1 - x0) * i / samples, y = y0 + (y1 - y0) * j / samples;
                if (!hitsWell(a, x, y) || !hitsWell(b, x, y))
                    continue;
                const int sign = Span(a, x, y)->second > Span(b, x, y)->second ? 1 : -1;
                if (result != 0 && result != sign)
                    return 2;
                result = sign;
            }
        return result;
    }

    // The elements outlive the scene, whose list still points at their boxes
    // while it is taken down.
    std::vector<std::unique_ptr<FakeElement>> elements;
    CScene3D scene;
    FakeRun run;
};

} // namespace qlm::test
