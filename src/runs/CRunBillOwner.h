#pragma once
// The run as its bill of materials sees it: the quantities, counts and
// values of the run's elements by reference, and the run's document marked
// modified. The run owns it beside its bill; it only forwards to the run.

#include "bomdata/CBillOwner.h"

class CRun;

class CRunBillOwner final : public CBillOwner {
public:
    explicit CRunBillOwner(CRun& run) : m_run(run) {}
    CRun& GetRun() const { return m_run; }
    CRunBillOwner(const CRunBillOwner&) = delete;
    CRunBillOwner& operator=(const CRunBillOwner&) = delete;

    void SetQuantity(const std::wstring& reference, int quantity) override;
    int CountElements(std::wstring_view reference) const override;
    const std::wstring* GetElementProp(std::wstring_view reference, std::wstring_view name) const override;
    double SpecialQuantity(const std::wstring& reference) const override;
    void MarkModified() override;
    std::wstring CatalogName() const override;

private:
    CRun& m_run;
};
