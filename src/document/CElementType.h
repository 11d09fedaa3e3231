#pragma once
// The element types: the small number every element carries (and its file
// keeps), named once for the model, with the groups the code asks about.
// An element of type 2 to 5 that gets one more outgoing link becomes the
// next type; losing one, the type before.

class CElementType {
public:
    enum Type {
        typeStart = 0,
        typeStraight = 1,
        typeElbow = 2,
        // Elements with two to five outgoing links.
        typeBranch2 = 3,
        typeBranch3 = 4,
        typeBranch4 = 5,
        typeBranch5 = 6,
        typeKit = 7,
        typeSpecial = 8,
        typeJoint = 9,
        typeJoint2 = 10,
        typeElbowStraight = 11,
        typeLinear = 12,
        typeQuantity = 13,
        typeTapOff = 14,
        kTypeCount = 15
    };

    // Where the run turns or branches: an elbow or an element with further
    // outgoing links (types 2 to 6).
    static constexpr bool IsBend(int type) { return type >= typeElbow && type <= typeBranch5; }
    // The types of the path's tree up to the bends: start, straight, bends.
    static constexpr bool IsPathOrBend(int type) { return type >= typeStart && type <= typeBranch5; }
    // Sits inside a straight chain (kits, special elements, joints, elbows
    // lying straight: types 7 to 11), and always has a neighbour straight
    // ahead.
    static constexpr bool IsInLineType(int type) { return type >= typeKit && type <= typeElbowStraight; }
};
