/*
 * Switches the boxes of a scene to print colours for the lifetime of one object. The constructor
 * saves style and highlight before it clears the highlight and has the elements repaint. The
 * destructor writes the saved values back through raw pointers, so the boxes must outlive the
 * object.
 */
#include "view/CPrintColours.h"

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"

#include <unordered_set>

CPrintColours::CPrintColours(CPavinDoc& doc)
{
    CScene3D& scene = doc.GetScene();
    std::unordered_set<CBox*> boxes;
    std::unordered_set<CDev*> elements;
    for (CBox* box = scene.Iterate(10); box; box = scene.Iterate(-1)) {
        boxes.insert(box);
        if (auto* element = dynamic_cast<CDev*>(box->m_pOwner))
            elements.insert(element);
    }
    // An element's boxes that the scene walk does not return are added here, so their state is
    // saved too before UpdateState runs.
    for (CDev* element : elements)
        for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot)
            if (CBox* box = element->GetBox(slot))
                boxes.insert(box);
    for (CBox* box : boxes) {
        m_kept.push_back({box, box->m_nStyle, box->m_bHighlight});
        box->m_bHighlight = 0;
    }
    // Each element painted again in the colour of its state, over the
    // calculation's marks.
    for (CDev* element : elements)
        element->UpdateState(1);
}

CPrintColours::~CPrintColours()
{
    for (const Kept& kept : m_kept) {
        kept.box->m_nStyle = kept.style;
        kept.box->m_bHighlight = kept.highlight;
    }
}
