#pragma once
// A point or vector of the design in millimetres. Its file record keeps whole
// millimetres only: each coordinate is truncated toward zero when stored.

#include <cstdint>

class CArchive;

class C3DPoint {
public:
    constexpr C3DPoint() = default;
    constexpr C3DPoint(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    constexpr C3DPoint operator+(const C3DPoint& o) const { return {m_x + o.m_x, m_y + o.m_y, m_z + o.m_z}; }
    constexpr C3DPoint operator-(const C3DPoint& o) const { return {m_x - o.m_x, m_y - o.m_y, m_z - o.m_z}; }
    constexpr C3DPoint operator*(double f) const { return {m_x * f, m_y * f, m_z * f}; }
    constexpr C3DPoint operator/(double f) const { return {m_x / f, m_y / f, m_z / f}; }
    friend constexpr bool operator==(const C3DPoint&, const C3DPoint&) = default;

    // The Euclidean distance in whole millimetres, truncated toward zero.
    int Distance(const C3DPoint& other) const;

    // 12 bytes: x, y, z as signed 32-bit integers (little-endian).
    void Serialize(CArchive& ar);

    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
};
