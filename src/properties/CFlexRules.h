#pragma once
// The rules of the flexible connection page and its dimension dialog apart
// from their controls: the connections offered, their pictures, bar
// combinations, options and length bounds, the "CLINQ" text and its
// read-back (with the legacy codes), and the dimension texts.

#include <string>
#include <string_view>
#include <vector>

class CFlexRules {
public:
    // The connection codes offered, in list order. `endPiece` is code bits
    // 20-23, `upstream` bits 24-25.
    static std::vector<int> Offered(int upstream, std::wstring_view catalog, int calibre, int subtype, int endPiece);
    // "CLINQ_YC1" and the like; empty for a code without a picture.
    static std::wstring PictureName(int code);
    // The bar combinations of a code; `directionPort` and `orientation` are
    // the element's.
    static std::vector<std::wstring> BarCombinations(int code, int subtype, int endPiece, int directionPort,
                                                     int orientation);
    // The combination chosen with a new connection (0-based).
    static int DefaultCombination(int code);
    // The connection's length bounds; false for a code whose length is not
    // typed.
    static bool LengthBounds(int code, int& lower, int& upper);
    // The fixed length of a code whose length is not typed (0 none).
    static int FixedLength(int code);

    struct Option {
        std::wstring text;
        int data = 0;
    };
    // The options of a connection from a text "label:a/b/c/d" (`fourOptions`
    // for the copper options text, else three); `label` gets "label:".
    static std::vector<Option> Options(const std::wstring& text, bool fourOptions, int code, std::wstring_view catalog,
                                       std::wstring& label);

    // A stored connection. `code` -1 none; the rest 0 when absent.
    struct Stored {
        int code = -1;
        int length = 0;
        int combination = 0; // 1-based, 0 none
        int option = 0;
        std::wstring dims;   // from the first ':'
    };
    static Stored Parse(const std::wstring& text);
    static std::wstring Format(const Stored& value);
    static bool HasDims(int code) { return code == 1 || code == 3 || code == 8; }
    static bool HasOption(int code) { return code == 1 || code == 3 || code == 5 || code == 8; }
    static constexpr const wchar_t* kLegacyDims = L":a=50,b=25,c=25,d=50,e=2,f=2,y=25";

    // The value of "x=" in a dimension text (0 when missing or junk).
    static int DimValue(std::wstring_view text, wchar_t letter);
    // ":e=..,k=.." from seven values e, f, g, h, l, j, k.
    static std::wstring EtoK(const int (&v)[7]);
    // ":a=..,f=.." from a, b, c, d, e, f, and ",y=.." when `withY`.
    static std::wstring AtoF(const int (&v)[6], bool withY, int y);
};
