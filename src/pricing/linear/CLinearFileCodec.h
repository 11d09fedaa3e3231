#pragma once
// The ".lin" file of pricing by linear metre, as bytes: the project
// properties, the form's pricing parameters and every line with its slots
// and computed columns (reading never recomputes). A flat little-endian
// stream with end tags that let a reader skip what it does not know, so
// that files of versions 300 to 511 are read; 511 is written.
//
// Reading never trusts the file: a bad header or version, a short read, a
// string without its terminator within 512 characters, or a file that ends
// before a tag it waits for fails as CLinFileError 61728, and nothing of
// the file is taken (the caller gets no project at all).

#include "pricing/linear/CLinearLine.h"
#include "pricing/linear/CLinearParams.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kLinFileVersion = 511;
inline constexpr int kLinPropertyCount = 17;

// The project properties in file order.
extern const std::array<const wchar_t*, kLinPropertyCount> kLinPropertyNames;

struct CLinFileError {
    int code = 61728;
};

// What a ".lin" holds.
struct CLinearProject {
    // Values of kLinPropertyNames; empty means absent.
    std::array<std::wstring, kLinPropertyCount> props;
    CLinearParams params;
    std::array<int, 4> familyShown{1, 1, 1, 1};
    std::vector<CLinearLine> lines; // in index order, at most 100
    // Read only: the file's version, whether its strings were UTF-16, and
    // whether it held the three properties of versions above 400.
    int version = kLinFileVersion;
    bool unicode = true;
};

class CLinearFileCodec {
public:
    // The bytes of a project; priceListName is the name of the current
    // price list (the form's list of names).
    static std::string Write(const CLinearProject& project, const std::wstring& priceListName);

    // What reading needs of the form: the parameters it starts from (the
    // file overwrites what it holds), the families that are available, and
    // whether price list n (1 to 15) has a name.
    struct ReadContext {
        CLinearParams params;
        std::array<int, 4> familyAvailable{1, 1, 1, 1};
        std::function<bool(int)> priceListNamed;
    };
    // The project of the bytes; throws CLinFileError.
    static CLinearProject Read(std::string_view bytes, const ReadContext& context);

    // The protection field of a line as written, and as read back.
    static int PackProtection(int ip, int option);
    static void UnpackProtection(int value, int& ip, int& option);
};
