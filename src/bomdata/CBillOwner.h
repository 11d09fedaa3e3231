#pragma once
// What a bill of materials asks of the run that owns it: the run's count of
// a reference follows the row's quantity, the values of a reference's
// elements give the texts of the value kinds, and a change the user can
// save marks the document modified. The run implements it; a bill without
// an owner keeps its rows alone.

#include <string>
#include <string_view>

class CBillOwner {
public:
    // Brings the run's count of the reference (placed elements and the
    // pieces its quantity elements hold) to `quantity`.
    virtual void SetQuantity(const std::wstring& reference, int quantity) = 0;
    // The placed elements carrying the reference.
    virtual int CountElements(std::wstring_view reference) const = 0;
    // A value of the first element carrying the reference; null when none.
    virtual const std::wstring* GetElementProp(std::wstring_view reference, std::wstring_view name) const = 0;
    // The special quantities (in millimetres) of the elements carrying the
    // reference, summed.
    virtual double SpecialQuantity(const std::wstring& reference) const = 0;
    virtual void MarkModified() = 0;
    // The name of the run's catalogue (its range); empty for none.
    virtual std::wstring CatalogName() const = 0;

protected:
    ~CBillOwner() = default;
};
