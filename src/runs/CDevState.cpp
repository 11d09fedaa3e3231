// The colours of an element's boxes: by kind and straight variant, special
// where an elbow or joint is out of the ordinary, marked where a section
// change went, and "UnKnown" kept where a calculation left it.

#include "runs/CDev.h"

#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "platform/base/TextUtil.h"
#include "runs/CDevStateContext.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

namespace {

// The painter starts with green as its special colour and turns to white where the run's
// special-element check answers 1.
constexpr std::uint32_t kSpecialGreen = 0x006400;
constexpr std::uint32_t kSpecialWhite = 0xFAFAFA;
constexpr std::uint32_t kFeedUnitBoxStyle = 0xF4000000u;

bool IsPlacedJoint(const CDev* dev) { return dev && dev->m_nType == CDev::typeJoint && dev->IsPlaced(); }

// The colouring of one element's boxes.
class CStatePainter {
public:
    CStatePainter(CDev& dev, int keepUnknown, CDevStateContext& context)
        : m_dev(dev), m_keepUnknown(keepUnknown), m_context(context), m_unknown(context.Unknown()),
          m_marked(context.Marked()), m_calculated(context.IsCalculated()),
          m_specialAtJoints(context.Traits().specialColoursAtJoints),
          m_feedUnitSubtype(context.Traits().feedUnitSubtype)
    {
    }

    // The order matters: ChooseState sets the state, the links may still change it or the special
    // colour, and the body is then painted with what they left.
    void Paint()
    {
        ChooseState();
        const int parentPort = m_dev.GetParentPort();
        for (int port = 0; port < CDev::kPorts; ++port)
            if (CBox* box = Paintable(port))
                PaintLink(*box, port, port == parentPort);
        if (CBox* body = Paintable(CDev::kBodySlot))
            PaintBody(*body);
        // Copied last, so that slot 7 gets the body's final style, also when the body kept its
        // unknown colour.
        if (CBox* extra = m_dev.m_pBox[7].get(); extra && m_dev.HasBody())
            extra->m_nStyle = m_dev.m_pBox[CDev::kBodySlot]->m_nStyle;
    }

private:
    std::uint32_t Colour(int kind) const { return m_context.Colour(kind); }

    int Special(const CDev& dev) const { return m_context.Special(dev); }

    bool IsOddAngle(const CDev& dev) const { return m_context.IsOddAngle(dev); }

    // State 0 is ordinary, 1 an elbow or kit that is special, 2 a placed joint in a range with
    // special colours at joints, 3 an elbow with a length of its own. Later tests win: an elbow of
    // 45 degrees with a length goes from 1 to 3, and back to 1 with white if the special check
    // answers 1.
    void ChooseState()
    {
        const int type = m_dev.m_nType;
        if (type == CDev::typeElbow) {
            if (IsOddAngle(m_dev))
                m_state = 1;
            if (const std::wstring* length = m_dev.GetProp(L"ELBOW_LENG"); length && !length->empty())
                m_state = 3;
        }
        if ((type == CDev::typeElbow || type == CDev::typeKit) && Special(m_dev) == 1) {
            m_state = 1;
            m_special = kSpecialWhite;
        }
        if (type == CDev::typeJoint && m_dev.IsPlaced() && m_specialAtJoints)
            m_state = 2;
    }

    // The box in slot 0..6 unless it is missing or keeps its "UnKnown".
    CBox* Paintable(int slot) const
    {
        CBox* box = m_dev.m_pBox[static_cast<std::size_t>(slot)].get();
        // A keepUnknown of 0 is what leaves an unknown box alone; any other value lets it be
        // painted over.
        if (!box || (m_keepUnknown == 0 && box->m_nStyle == m_unknown))
            return nullptr;
        return box;
    }

    void Default(CBox& box, int variant) const
    {
        // In a calculated run the mark of a section change outlives a repaint; in state 0 of the
        // run it is painted over.
        if (m_calculated && box.m_nStyle == m_marked)
            return;
        box.m_nStyle = Colour(variant);
    }

    void PaintLink(CBox& box, int port, bool parentSide)
    {
        const CDev* neighbour = m_dev.m_pNeighbour[static_cast<std::size_t>(port)];
        // A link takes the variant of its child end: this element's own towards the parent or at
        // an open port, otherwise the neighbour's.
        const int variant = parentSide || !neighbour ? m_dev.GetVariant() : neighbour->GetVariant();
        if (m_state == 1 && IsPlacedJoint(neighbour)) {
            if (!m_specialAtJoints) {
                // Without special colours at joints, one placed joint next to the element makes it
                // ordinary from here on. The link falls through to its default colour, and the
                // body painted later does so too.
                m_state = 0;
            } else {
                box.m_nStyle = m_special;
                return;
            }
        } else if (m_state == 2 && neighbour) {
            if (IsPlacedJoint(neighbour)) {
                // As with the variant, the element at the child end of the link is asked.
                if (Special(parentSide ? m_dev : *neighbour) == 1) {
                    m_special = kSpecialWhite;
                    box.m_nStyle = m_special;
                    return;
                }
            } else {
                // Next to a placed joint, an elbow of an odd angle gets the special colour, and an
                // elbow or kit whose check answers 1 turns it white. Other neighbours fall through
                // to the default.
                bool plain = !(neighbour->m_nType == CDev::typeElbow && IsOddAngle(*neighbour));
                if ((neighbour->m_nType == CDev::typeElbow || neighbour->m_nType == CDev::typeKit) &&
                    Special(*neighbour) == 1) {
                    m_special = kSpecialWhite;
                    plain = false;
                }
                if (!plain) {
                    box.m_nStyle = m_special;
                    return;
                }
            }
        }
        Default(box, variant);
    }

    void PaintBody(CBox& body)
    {
        switch (m_dev.m_nType) {
        case 0:
            // The context's run is the element's (CDev::UpdateState).
            if (m_feedUnitSubtype != 0 && m_dev.GetSubtype() == m_feedUnitSubtype)
                body.m_nStyle = kFeedUnitBoxStyle;
            else
                body.m_nStyle = Colour(5);
            break;
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 11: Default(body, m_dev.GetVariant()); break;
        case 2:
            // State 3 matters only here, as PaintLink has no branch for it.
            if (m_state != 0)
                body.m_nStyle = m_special;
            else
                Default(body, m_dev.GetVariant());
            break;
        case 7: body.m_nStyle = Colour(7); break;
        case 8: body.m_nStyle = Colour(m_dev.GetBox(10) ? 12 : 6); break;
        case 9:
            // With keepUnknown 0 an element whose m_nPlaced is above 0 keeps the body style it
            // has, whatever that is.
            if (m_keepUnknown == 0 && m_dev.m_nPlaced > 0)
                break;
            body.m_nStyle = Colour(m_dev.IsPlaced() ? 12 : 9);
            break;
        case 10: body.m_nStyle = Colour(m_dev.IsPlaced() ? 12 : 9); break;
        case 14: body.m_nStyle = Colour(11); break;
        // The body of a type not listed keeps its style.
        default: break;
        }
    }

    CDev& m_dev;
    const int m_keepUnknown;
    CDevStateContext& m_context;
    const std::uint32_t m_unknown;
    const std::uint32_t m_marked;
    const bool m_calculated;
    const bool m_specialAtJoints;
    const int m_feedUnitSubtype;
    int m_state = 0;
    std::uint32_t m_special = kSpecialGreen;
};

} // namespace

void CDev::UpdateState(int keepUnknown)
{
    CDevStateContext context(m_pRun, 0);
    CStatePainter(*this, keepUnknown, context).Paint();
}

void CDev::UpdateState(int keepUnknown, CDevStateContext& context)
{
    // A context answers from its own run's state and range, so an element of another run is
    // painted with a fresh one.
    if (context.GetRun() != m_pRun) {
        UpdateState(keepUnknown);
        return;
    }
    CStatePainter(*this, keepUnknown, context).Paint();
}

// Overwrites slots 0 to 7 without the checks of the painter, so unknown and marked colours go too;
// higher slots are untouched.
void CDev::SetBoxStyles(std::uint32_t style)
{
    for (int slot = 0; slot <= 7; ++slot)
        if (CBox* box = GetBox(slot))
            box->m_nStyle = style;
}
