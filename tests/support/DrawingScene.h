#pragma once
// A small scene that exercises the drawing context: three filled polygons
// (solid, hatched, pattern), a dotted line, text in two fonts and a fill
// around an excluded clip rectangle. It is drawn in a y-up anisotropic
// mapping onto a 240 x 200 pixel device: device = (2 x, 200 - 2 y).
//
// The recording tests compare the primitives it produces; the wx tests check
// the colours of a few pixels of the picture.

#include "platform/framework/CDC.h"

#include <string>
#include <vector>

namespace qlm::test {

inline constexpr CSize kSceneSize{240, 200};

void DrawTestScene(CDC& dc);

struct ScenePixel {
    CPoint device;
    COLORREF colour;
    std::string what;
};
// Pixels whose colour the scene fixes.
std::vector<ScenePixel> TestScenePixels();

// Device rectangles of the two texts and their colours.
struct SceneText {
    CRect box;
    COLORREF colour;
};
std::vector<SceneText> TestSceneTexts();

} // namespace qlm::test
