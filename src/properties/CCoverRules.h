#pragma once
// The rules of the end-piece and cover pages apart from their controls: the
// pictures offered, the bounds of the spacings and cover dimensions, the
// "ENTRAX" and "CAPOT" texts and their read-back, the widths of a JR
// connection and the messages of a refused JR spacing.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CCoverRules {
public:
    struct Bounds {
        int lower = 0;
        int upper = 0;
        bool Accepts(int value) const { return value >= lower && value <= upper; }
    };

    // Whether the calibre is one of the range's large ones (from its first
    // large calibre on; never on a range without one).
    static bool LargeRating(std::wstring_view catalog, int calibre);
    // The end-piece pictures of a JT or JR start element (choice = index).
    static std::vector<std::wstring> EndPieceNames(bool jr, int subtype, int neutral);

    // What the JT covers depend on; `endPiece` is the kind k (0-2),
    // `position` code bits 26-27.
    struct JtCoverCase {
        int subtype = 2;
        int endPiece = 0;
        int position = 0;
        int directionPort = 0;
        int orientation = 16;
        bool standardSpacing = false; // J, K (and M with a neutral) all 115
        bool large = false;
    };
    static std::vector<int> JtCovers(const JtCoverCase& c);
    static std::vector<int> JrCovers() { return {21, 23, 25}; }
    static std::wstring CoverPicture(int code);
    // The heading of a cover ("JTB  CR3 ", "JRB  CR2 ", "JTB  CS0").
    static std::wstring CoverHeading(int code, bool large, bool even);

    // The base of the JT cover bounds.
    static int JtBase(std::wstring_view catalog, int calibre);
    static Bounds ZBounds(int code, int base, bool large);
    // "CAPOT" of a JT cover (empty below code 10) and of a JR cover.
    static std::wstring JtCapot(int code, int z, int base, bool large);
    static std::wstring JrCapot(int code, bool even, const std::array<int, 6>& amcdn, const std::wstring& dims);

    // A stored "CAPOT": code -1 when empty; an even JR code counts as the odd
    // one below with `even` set; JT Z turned back for codes 10 and 15; JR
    // values in the order A, B, M, C, D, N.
    struct Cover {
        int code = -1;
        bool even = false;
        int z = 0;
        std::array<int, 6> values{};
        std::wstring dims;
    };
    static Cover ReadCapot(const std::wstring& text, bool jr, int base, bool large);

    // "ENTRAX" of a JT edgewise end piece (empty when standard) and of the
    // four-value end pieces.
    static std::wstring EntraxEdge(int j, int k, int m, bool noNeutral);
    static std::wstring EntraxFour(int p, int q, int r, int s);
    // A JT flat end piece with S between 1 and R - 1 and a neutral is the
    // second flat one.
    static int FlatChoice(int kind, int r, int s, bool neutral);

    // JT cover sides D and G derived from the spacings (four-value
    // arrangement: P, Q, R, S; else J, K, M).
    static std::array<int, 2> CoverSides(bool fourValues, const std::array<int, 4>& spacings, bool noNeutral);

    // The bounds of a JR spacing; `level` 1-3 for subtypes 2, 3, 6; t and w
    // the bar thickness and width.
    static Bounds JrSpacingBounds(int choice, int level, int thickness, int width);
    // The widths of a JR connection for its cover bounds.
    static int JrTotalWidth(const std::array<int, 4>& pqrs, int endBits, int subtype, int width, int thickness,
                            bool entraxEmpty);
    static int JrEndWidth(int subtype, int endBits, int housingWidth, int housingHeight, int width, int thickness,
                          int neutral);
    // The bounds of JR cover field i (A, B, M, N, C, D as fields 0, 1, 2, 3,
    // 4, 5); `save` with the other of the pair (A for B, C for D) given.
    static Bounds JrCoverBounds(int field, int housingHeight, int endWidth, int totalWidth, bool save, int other);

    // The message of a refused JR spacing: `field` 0-3 (P, Q, R, S), `below`
    // when under its lower bound; `length` formats a length, `text` gives a
    // language text.
    static std::wstring JrRefusal(int field, bool below, const Bounds& bounds,
                                  const std::function<std::wstring(int)>& length,
                                  const std::function<std::wstring(unsigned)>& text);
};
