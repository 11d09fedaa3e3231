#pragma once
// The utilance method of the lighting calculation: from a rectangular room,
// its reflectances, a maintenance factor, a luminaire and the illuminance
// asked for, the suspension ratio, the room index and the utilance read
// from the luminaire's photometric tables; then the number of luminaires
// and their layout in parallel runs, the illuminance they give and the
// spacings. No window takes part; the wizard feeds it and shows the result.
//
// Lengths come in millimetres, the maintenance factor in thousandths. The
// counts that the wizard keeps in 32-bit fields are held in that range; the
// total flux, which a huge room overflows, is 64-bit.

#include "pricing/reference/CLuminaire.h"

#include <cstdint>

struct CLightingRoom {
    int m_nLength = 0;        // L, mm
    int m_nWidth = 0;         // W, mm
    int m_nHeight = 0;        // H, mm
    int m_nPlaneHeight = 0;   // Hp, working plane above the floor, mm
    int m_nSuspension = 0;    // S, ceiling down to the luminaire, mm
    int m_nCeiling = 0;       // reflectances in percent
    int m_nWall = 0;
    int m_nFloor = 0;
    int m_nMaintenance = 800; // thousandths
    bool m_bInTheWidth = false; // runs laid across the width
};

struct CLightingCount {
    std::int64_t m_nTotalFlux = 0; // Φ, lumen
    std::int64_t m_nLuminaires = 0; // N
    int m_nRuns = 0;                // r
    int m_nPerRun = 0;              // p
};

struct CLightingSpacing {
    int m_nIlluminance = 0; // E achieved, lux
    int m_nRunSpacing = 0;  // s_r, mm
    int m_nLightSpacing = 0; // s_l, mm
};

class CLightingCalc {
public:
    CLightingCalc(const CLightingRoom& room, const CLuminaire& luminaire);

    // Mounting height above the working plane, in metres.
    double MountingHeight() const { return m_dHeight; }
    // Suspension ratio j, room index K, utilance U (before the luminaire's
    // efficiency) and the effective utilance; all 0 when the luminaire hangs
    // at or below the working plane or no table, column or row serves.
    double SuspensionRatio() const { return m_dSuspension; }
    double RoomIndex() const { return m_dIndex; }
    double Utilance() const { return m_dUtilance; }
    double EffectiveUtilance() const { return m_dEffective; }
    // The table chosen for the suspension ratio, -1 none; the column chosen
    // for the reflectances (1 to 20), -1 none.
    int ChosenTable() const { return m_nTable; }
    int ChosenColumn() const { return m_nColumn; }

    // The luminaires needed for an illuminance (lux): Φ, N and the layout in
    // r runs of p luminaires (exchanged when the runs go across the width).
    CLightingCount Count(std::int64_t illuminance) const;
    // The illuminance that r runs of p luminaires give, and the spacings.
    CLightingSpacing Layout(int runs, int perRun) const;

    // The ceiling, wall and floor reflectances (percent) of a column's code.
    static int CeilingOf(int code) { return code / 100 * 10; }
    static int WallOf(int code) { return code / 10 % 10 * 10; }
    static int FloorOf(int code) { return code % 10 * 10; }

private:
    void ChooseTable();
    void ChooseColumn();
    void ReadUtilance();
    // Illuminance of r runs of p luminaires in lux, truncated.
    std::int64_t IlluminanceOf(std::int64_t runs, std::int64_t perRun) const;

    CLightingRoom m_room;
    const CLuminaire& m_luminaire;
    double m_dLength = 0; // metres
    double m_dWidth = 0;
    double m_dHeight = 0;
    double m_dMaintenance = 0;
    double m_dSuspension = 0;
    double m_dIndex = 0;
    double m_dUtilance = 0;
    double m_dEffective = 0;
    int m_nTable = -1;
    int m_nColumn = -1;
};
