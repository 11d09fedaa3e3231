#pragma once
// The DXF colour numbers of the layers the element drawing records on:
// element boxes, the bodies of joints, connection-box outlines, neutral-side
// arrows and phase texts, and the flags of start elements.

inline constexpr int kRunColour = 7;
inline constexpr int kJointsColour = 4;
inline constexpr int kConnectionColour = 3;
inline constexpr int kNeutralColour = 5;
inline constexpr int kFlagsColour = 1;
