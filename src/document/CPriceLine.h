#pragma once
// One price line of a design document: line 0 the project, line i run i.

struct CPriceLine {
    double m_dTotal = 0.0;     // total price
    double m_dSale = 0.0;      // sale price
    double m_dWeight = 0.0;    // weight
    double m_dTime = 0.0;      // installation time
    double m_dSaleCoef = 0.0;  // sale price after the global coefficient
};
