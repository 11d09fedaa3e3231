#pragma once
// The busway ranges the program knows, one row each: the key the ".run" file
// writes before a run of the range, the range's catalogue code and the run
// class that draws and calculates it. A new range is its own run class and
// one row; the rest of the program asks the registry or the run.
//
// The rows of the program's own ranges are fixed. A range can be added for
// a while (a test's range) by a `CAddedRange`, which takes its row back when
// it goes; later rows do not shadow earlier ones.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPavinDoc;
class CRun;

struct CRangeRow {
    // The key before each run of the range in the ".run" file.
    std::wstring fileKey;
    // The catalogue code a run of the range carries ("Catalog").
    std::wstring code;
    // A new run of the range for a document (or none).
    std::function<std::unique_ptr<CRun>(CPavinDoc*)> make;
};

class CRangeRegistry {
public:
    // The ranges known now.
    static const CRangeRegistry& Known();

    const CRangeRow* FindByCode(std::wstring_view code) const;
    const CRangeRow* FindByFileKey(std::wstring_view key) const;
    const std::vector<CRangeRow>& Rows() const { return m_rows; }

    // A range known while this object lives.
    class CAddedRange {
    public:
        explicit CAddedRange(CRangeRow row);
        ~CAddedRange();
        CAddedRange(const CAddedRange&) = delete;
        CAddedRange& operator=(const CAddedRange&) = delete;

    private:
        std::wstring m_code;
    };

private:
    CRangeRegistry();
    static CRangeRegistry& Instance();

    std::vector<CRangeRow> m_rows;
};
