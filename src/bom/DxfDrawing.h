#pragma once
// What a DXF recording holds: its entities in drawing order, its layers and
// the frame of the drawing. Coordinates are drawing units, 32-bit integers,
// x to the right and y upwards; the client area is 10000 units wide.
//
// The entity array starts with the text styles (a style's index never
// changes during a recording), then the lines and texts in the order they
// were drawn. Texts and face names live in the drawing's text store; an
// entity names its text by index.

#include "platform/core/Types.h"

#include <array>
#include <string>
#include <vector>

struct CDxfEntity {
    enum Kind { kindLine = 0, kindText = 2, kindStyle = 3 };

    int m_nKind = kindLine;
    // Line: start x, start y, end x, end y. Text: left x, lower y, right x,
    // upper y. Style: descent, height, font weight, italic flag (0 or 1).
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    // Line and text: the layer's index. Style: the number of texts using it.
    int e = 0;
    // Text: the index of its style entity.
    int m_nStyle = 0;
    // Text: its text; style: the face name (index into the text store).
    int m_nText = -1;
};

struct CDxfLayer {
    std::wstring m_strName;
    int m_nColour = 7; // a DXF colour index
    int m_nUses = 0;   // recorded lines and texts on it
};

struct CDxfDrawing {
    std::vector<CDxfEntity> m_entities;
    std::vector<CDxfLayer> m_layers;
    std::vector<std::wstring> m_texts;
    bool m_bFrameSet = false;
    // Top-left, top-right, bottom-right, bottom-left.
    std::array<CPoint, 4> m_frame{};

    // The number of style entities at the front.
    int StyleCount() const;
    const std::wstring& TextOf(const CDxfEntity& entity) const;
};
