#pragma once
// The six ports of an element are the six world axis directions: 0 -x, 1 -z,
// 2 +y, 3 -y, 4 +x, 5 +z. The faces of a box pair up the same way.

// The opposite port (0-4, 1-5, 2-3); -1 for any other value.
constexpr int OppositePort(int port)
{
    constexpr int opposite[6] = {4, 5, 3, 2, 0, 1};
    return port >= 0 && port < 6 ? opposite[port] : -1;
}

// The port of a direction bit (1 +x, 2 -x, 4 +y, 8 -y, 16 -z, 32 +z); -1 for
// any other value.
constexpr int PortFromDirection(int bit)
{
    switch (bit) {
    case 1: return 4;
    case 2: return 0;
    case 4: return 2;
    case 8: return 3;
    case 16: return 1;
    case 32: return 5;
    default: return -1;
    }
}
