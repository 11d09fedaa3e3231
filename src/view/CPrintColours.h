#pragma once
// The colours of a printed page: while it lives, every box of the document's
// scene shows its element's own colour, neither the selection's highlight
// nor the colour of what a calculation could not make; it puts the screen's
// colours back when it ends.

#include <cstdint>
#include <vector>

class CBox;
class CPavinDoc;

class CPrintColours {
public:
    explicit CPrintColours(CPavinDoc& doc);
    ~CPrintColours();
    CPrintColours(const CPrintColours&) = delete;
    CPrintColours& operator=(const CPrintColours&) = delete;

private:
    struct Kept {
        CBox* box;
        std::uint32_t style;
        int highlight;
    };
    std::vector<Kept> m_kept;
};
