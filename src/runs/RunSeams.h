#pragma once
// Operations the busway ranges provide to the run core: the lengths that the
// joined references of ranges JT and JR encode in their dimension
// parameters. Until a range brings its decoder, its references give 0.

#include <string_view>

int JoinedRefLengthJT(std::wstring_view reference);
int JoinedRefLengthJR(std::wstring_view reference);
