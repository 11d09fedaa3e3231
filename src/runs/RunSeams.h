#pragma once
// Operations the busway ranges provide to the run core: the lengths that the
// joined references of ranges JT and JR encode in their dimension
// parameters (-1 for a reference that is not one of the range's joined
// references).

#include <string>
#include <string_view>

class CDev;

int JoinedRefLengthJT(std::wstring_view reference);
int JoinedRefLengthJR(std::wstring_view reference);
// The breaker reference of a JT feed unit (its "DISJ" property), the key of
// its upstream equipment; empty for an element of another range.
std::wstring BreakerRefJT(const CDev& element);
