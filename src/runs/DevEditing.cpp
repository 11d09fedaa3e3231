#include "runs/DevEditing.h"

#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <cmath>
#include <limits>

namespace DevEditing {

C3DPoint MoveAlong(const C3DPoint& point, int port, double distance)
{
    C3DPoint moved = point;
    switch (port) {
    case 0: moved.m_x -= distance; break;
    case 1: moved.m_z -= distance; break;
    case 2: moved.m_y += distance; break;
    case 3: moved.m_y -= distance; break;
    case 4: moved.m_x += distance; break;
    case 5: moved.m_z += distance; break;
    default: break;
    }
    return moved;
}

double AlongAxis(const C3DPoint& point, int port)
{
    switch (port) {
    case 0:
    case 4: return point.m_x;
    case 2:
    case 3: return point.m_y;
    default: return point.m_z;
    }
}

std::uint32_t ElementColour(int kind)
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetElementColor(kind) : 0u;
}

bool IsInLine(int type) { return type >= CDev::typeKit && type <= CDev::typeElbowStraight; }

int ScaleLength(int length, int numerator, int denominator)
{
    if (denominator == 0)
        return length;
    const double scaled = std::trunc(static_cast<double>(length) * numerator / denominator);
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(scaled < low ? low : scaled > high ? high : scaled);
}

CDev* NeighbourAt(const CDev& element, int port)
{
    return port >= 0 && port < CDev::kPorts ? element.m_pNeighbour[static_cast<std::size_t>(port)] : nullptr;
}

CDev* FirstChild(const CDev& element, int* port)
{
    const int parentPort = element.GetParentPort();
    for (int p = 0; p < CDev::kPorts; ++p)
        if (p != parentPort && element.m_pNeighbour[static_cast<std::size_t>(p)]) {
            if (port)
                *port = p;
            return element.m_pNeighbour[static_cast<std::size_t>(p)];
        }
    if (port)
        *port = -1;
    return nullptr;
}

int TypeWithChildFewer(int type) { return type >= 3 && type <= 6 ? type - 1 : type; }

int TypeWithChildMore(int type)
{
    if (type == CDev::typeStraight)
        return CDev::typeElbow;
    if (type == CDev::typeElbowStraight)
        return 3;
    return type >= CDev::typeElbow && type <= 5 ? type + 1 : type;
}

void Retype(CDev& element, int type)
{
    CRun* run = element.m_pRun;
    CPavinDoc* doc = element.GetDocument();
    CBox* body = element.GetBox(CDev::kBodySlot);
    if (doc && body)
        doc->RemoveFromScene(body);
    std::unique_ptr<CDev> self = run ? run->RemoveElement(&element) : nullptr;
    element.m_nType = type;
    element.m_nCode &= ~0xFFu;
    element.m_nBaseCode &= ~0xFFu;
    if (run)
        element.m_strRef = run->GetDeviceLabel(type, 0);
    element.m_bModified = 1;
    if (self)
        run->AddElement(std::move(self));
    if (doc && body)
        doc->AddToScene(body);
}

} // namespace DevEditing
