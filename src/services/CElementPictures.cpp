/*
 * Builds the picture list from a fixed table of resource names and searches it by name. Load
 * appends to the list, so a second call without Clear leaves two images per name. The list owns
 * the images, so a pointer from FindImage must not be used after Clear.
 */
#include "services/CElementPictures.h"

#include <algorithm>

const std::array<const wchar_t*, 45>& CElementPictures::Names()
{
    static const std::array<const wchar_t*, 45> kNames = {
        // Feed units.
        L"FEEDUNIT_AA", L"FEEDUNIT_AB", L"FEEDUNIT_AC", L"FEEDUNIT_AD", L"FEEDUNIT_AK", L"FEEDUNIT_AL",
        // End pieces.
        L"EMBOUT_CHANT", L"EMBOUT_PLAT1", L"EMBOUT_PLAT2", L"EMBOUT_EL1", L"EMBOUT_EL3", L"EMBOUT_EL4",
        // Elbows of the JR range.
        L"ER1_JR", L"ER3_JR", L"ER4_JR", L"ER5_JR", L"ER6_JR", L"ER7_JR", L"EL1_JR", L"EL3_JR", L"EL4_JR",
        // Upstream equipment.
        L"ERACC_TRF", L"ERACC_TBL",
        // Covers.
        L"CAPOT_CR1", L"CAPOT_CR2", L"CAPOT_CR3", L"CAPOT_CR4", L"CAPOT_CR5", L"CAPOT_CR6", L"CAPOT_CR7",
        L"CAPOT_CR8", L"CAPOT_CS0",
        // Flexible connections.
        L"CLINQ_YC0", L"CLINQ_YC1", L"CLINQ_YC2", L"CLINQ_YC3", L"CLINQ_YC4", L"CLINQ_YC5", L"CLINQ_YT1",
        L"CLQJR_YC1", L"CLQJR_YC2", L"CLQJR_YC3",
        // Covers of the JR range.
        L"CAPJR_CR1", L"CAPJR_CR3", L"CAPJR_CR5",
    };
    return kNames;
}

void CElementPictures::Load(const CResourceRegistry& resources)
{
    for (const wchar_t* name : Names())
        Add(std::make_unique<CImage>(name, resources));
}

const CImage* CElementPictures::FindImage(std::wstring_view name) const
{
    // The search runs from the end so that an image passed to Add later wins over an earlier one
    // of the same name.
    const auto found = std::find_if(m_arrImages.rbegin(), m_arrImages.rend(),
                                    [name](const std::unique_ptr<CImage>& image) { return image->Name() == name; });
    return found == m_arrImages.rend() ? nullptr : found->get();
}
