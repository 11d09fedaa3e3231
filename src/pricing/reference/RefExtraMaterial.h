#pragma once
// The rules of the extra material dialog without its window: which
// material categories a line offers (and their names, in list order, with
// the default entry), and the entries that draw a category: its picture and
// up to nine material lines, each with a label, the category counter (16 to
// 44) its quantity goes to, and a style (numbered, indented, check box).

#include <string>
#include <vector>

struct CRefExtraCategory {
    int category = 0;
    unsigned name = 0; // message
};

struct CRefExtraCategories {
    std::vector<CRefExtraCategory> list;
    int defaultEntry = 0;
};

// Entry of a category: line 0 the picture (label the bitmap, counter the
// one used when availability entry 55 is 1 or 0, style the number the
// numbering restarts from); lines 1 to 9 material lines: label a message
// (1 to 9: message 32222 with that digit, 0 a proposed reference), counter
// -1 for a heading, style 0 numbered, 1 and 2 indented, 3 and 4 plain, -1
// a check box; a style of 10 or more stays when entry 55 is 1.
struct CRefMaterialEntry {
    int line = 0;
    int label = 0;
    int counter = 0;
    int style = 0;
};

struct CRefExtraLine {
    int m_nKind = 0;
    int m_nVariant = 1;
    int m_nRating = 0;
    int m_nSpecialMode = 0;
    int m_nE55 = 0;             // availability entry 55 of the kind
    bool m_bSpecialAccessory = false; // the [Database] setting of the special accessory reference is set
};

// The categories of a mode (0 normal, 1 JDP) for a line.
CRefExtraCategories RefExtraCategoriesFor(const CRefExtraLine& line, int mode);

// The entries of a category for a line.
std::vector<CRefMaterialEntry> RefMaterialEntries(const CRefExtraLine& line, int mode, int category);

// The prefix of a label by style, with the running number for style 0.
std::wstring RefMaterialPrefix(int style, int number);

// The follow-up of category 6 (JBA, JBB): line 3 from line 1's value v, the
// form's Fix1 quantity, the line's length and its fixing spacing.
int RefFollowUpQuantity(int v, int fixQuantity, int length, int spacing);
