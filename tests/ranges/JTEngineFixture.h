#pragma once
// The JT split engine on runs of the sample catalogue, for the tests of its
// operations: an engine that shows its chains and cuts, elements with their
// boxes, and the remarks and accessories it recorded.

#include "JTRunFixture.h"

#include "ranges/CSplitEngineJT.h"
#include "runs/CCalcRemarkList.h"
#include "runs/CSplitCut.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qlm::test {

class CTestEngineJT : public CSplitEngineJT {
public:
    using CSplitEngineJT::CSplitEngineJT;
    std::vector<Chain>& Chains() { return m_Chains; }
    std::vector<CSplitCut>& Cuts() { return m_Cuts; }
    void SetChain(int index) { m_nChain = index; }
    int Strict() const { return m_bStrict; }
};

class JTEngineFixture : public JTRunFixture {
protected:
    static void Boxes(CDev& element)
    {
        for (int slot = 0; slot < CDev::kStoredBoxes; ++slot)
            if (!element.GetBox(slot))
                element.CreateBox(slot);
    }

    // An element hung at the port of the parent with its boxes.
    static CDev& Put(CDev& parent, int port, int type, int subtype, int length, std::wstring ref = L"Void")
    {
        CDev& element = AddChild(parent, port, type, std::move(ref));
        element.m_nCode = element.m_nBaseCode = static_cast<std::uint32_t>(subtype);
        element.m_nLength = element.m_nDrawnLength = length;
        element.m_nOrientation = 16;
        Boxes(element);
        return element;
    }

    static CDev& StartOf(CRun& run, int subtype = 0)
    {
        CDev& start = AddStart(run, run.GetDeviceLabel(CDev::typeStart, subtype));
        start.m_nCode = start.m_nBaseCode = static_cast<std::uint32_t>(subtype);
        Boxes(start);
        return start;
    }

    // The first remark of the code, or null.
    static const CCalcRemark* Remark(const CSplitEngine& engine, int code)
    {
        for (const CCalcRemark& remark : engine.GetRemarks().GetRemarks())
            if (remark.m_nCode == code)
                return &remark;
        return nullptr;
    }

    // The count of accessories of the kind the engine asked for.
    static int Accessories(const CSplitEngineJT& engine, int kind)
    {
        int count = 0;
        for (const auto& accessory : engine.GetAccessories())
            if (accessory.m_nKind == kind)
                count += accessory.m_nCount;
        return count;
    }

    static std::wstring Padded(std::wstring text)
    {
        if (text.size() < 22)
            text.resize(22, L' ');
        return text;
    }
};

} // namespace qlm::test
