/*
 * Draws in logical coordinates by turning shapes, text and selected objects into device pixels and
 * handing them to a drawing backend. m_state holds the selections, mapping, clip and text
 * settings, and SaveDC stacks whole copies of it. A drawing call other than DrawFocusRect first
 * offers itself to the observer through Notify, and reaches the backend only when the observer
 * does not take it. A backend must be attached before objects can be selected, and DeleteDC takes
 * the bitmap off the backend before the backend goes.
 */
#include "platform/framework/CDC.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDCObserver.h"
#include "platform/framework/CDrawCall.h"
#include "platform/framework/CDrawingBackend.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CRgn.h"
#include "platform/framework/CTextLayout.h"
#include "platform/framework/FontFaceMap.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Records a selection as the shared description used for drawing, the object it came from, and a
// weak token that tells later whether that object still lives. Because the description is shared,
// the context can go on drawing with a pen whose CPen has been destroyed.
template <class Object, class Description>
void Select(std::shared_ptr<Description> description, Object* owner, auto& slot)
{
    slot.description = std::move(description);
    slot.owner = owner;
    slot.ownerLife = owner != nullptr ? owner->GetLifeToken() : std::weak_ptr<const void>();
}

CRect Normalized(CRect r)
{
    r.NormalizeRect();
    return r;
}

} // namespace

CDC::CDC() = default;

// Without a backend DeleteDC does nothing, so a context that a derived destructor has already
// deleted is not released twice.
CDC::~CDC() { DeleteDC(); }

// --- creation ----------------------------------------------------------------

bool CDC::AttachBackend(std::unique_ptr<CDrawingBackend> backend)
{
    // The earlier device goes first, so its bitmap is unmarked and its saved states are dropped.
    // This happens even when backend is null.
    DeleteDC();
    if (!backend)
        return false;
    m_backend = std::move(backend);
    // Must come after m_backend is set, because it reads the pixels per inch from the device.
    ResetState();
    if (!m_backend->IsMemoryDevice())
        return true;
    // Set before the surface is selected, so that DeleteDC on the failure path also takes any
    // surface off the backend.
    m_memory = true;
    // A memory context starts with a 1 by 1 bitmap, as in GDI, and keeps it until a larger one is
    // selected.
    auto surface = m_backend->CreateCompatibleSurface(CSize(1, 1));
    if (!surface || !SelectSurface(surface)) {
        DeleteDC();
        return false;
    }
    m_state.bitmap = Selection<CBitmapSurface>{surface, nullptr, {}};
    return true;
}

bool CDC::CreateForWindow(CWindowSurface& surface, CWindowSurface::Use use, CWnd* window)
{
    if (!AttachBackend(surface.CreateBackend(use)))
        return false;
    // Set after attaching, because the DeleteDC inside AttachBackend clears m_window.
    m_window = window;
    return true;
}

bool CDC::CreateCompatibleDC(CDC* dc)
{
    if (dc == nullptr || !dc->m_backend)
        return false;
    auto backend = dc->m_backend->CreateCompatibleBackend();
    // When no backend is made, or it is not a memory device, AttachBackend is not reached and this
    // context keeps the device it had.
    return backend && backend->IsMemoryDevice() && AttachBackend(std::move(backend));
}

bool CDC::DeleteDC()
{
    if (!m_backend)
        return false;
    if (m_memory) {
        // The mark keeps a bitmap in one context at a time; clearing it lets another context
        // select the bitmap.
        if (m_state.bitmap.description)
            m_state.bitmap.description->SetSelected(false);
        m_backend->SelectSurface(nullptr);
    }
    m_backend.reset();
    m_memory = false;
    m_window = nullptr;
    m_saved.clear();
    // Drops the shared descriptions, so it has to follow the use of m_state.bitmap above.
    m_state = State();
    return true;
}

// Goes back to the defaults of a fresh context. The stock objects are put straight into the slots,
// since SelectObject refuses when no backend is attached and would look up a previous object that
// does not exist here.
void CDC::ResetState()
{
    m_state = State();
    m_saved.clear();
    Select(static_cast<CPen*>(CGdiObject::GetStockObject(BLACK_PEN))->GetDescription(),
           CGdiObject::GetStockObject(BLACK_PEN), m_state.pen);
    Select(static_cast<CBrush*>(CGdiObject::GetStockObject(WHITE_BRUSH))->GetDescription(),
           CGdiObject::GetStockObject(WHITE_BRUSH), m_state.brush);
    Select(static_cast<CFont*>(CGdiObject::GetStockObject(SYSTEM_FONT))->GetDescription(),
           CGdiObject::GetStockObject(SYSTEM_FONT), m_state.font);
    if (m_backend) {
        // The new State has lost the device's density, which the metric mapping modes need to turn
        // millimetres or inches into pixels.
        const CDeviceCaps caps = m_backend->GetCaps();
        m_state.mapping.SetPixelsPerInch(caps.pixelsPerInchX, caps.pixelsPerInchY);
    }
}

bool CDC::IsPrinting() const { return m_backend && m_backend->GetCaps().printer; }

int CDC::GetDeviceCaps(int index) const
{
    if (!m_backend)
        return 0;
    const CDeviceCaps caps = m_backend->GetCaps();
    switch (index) {
    case TECHNOLOGY: return caps.printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Millimetres are pixels times 25.4 over pixels per inch, with both sides scaled by ten to
    // stay in integers: 1920 pixels at 96 per inch give 1920 * 254 / 960 = 508.
    case HORZSIZE: return caps.size.cx * 254 / (caps.pixelsPerInchX * 10);
    case VERTSIZE: return caps.size.cy * 254 / (caps.pixelsPerInchY * 10);
    case HORZRES: return caps.size.cx;
    case VERTRES: return caps.size.cy;
    case BITSPIXEL: return caps.bitsPerPixel;
    case PLANES: return 1;
    // Up to 8 bits the count is exact, 1 << 8 = 256; deeper devices answer -1, as GDI does.
    case NUMCOLORS: return caps.bitsPerPixel > 8 ? -1 : 1 << caps.bitsPerPixel;
    case RASTERCAPS: return RC_BITBLT | (caps.canStretch ? RC_STRETCHBLT : 0);
    case LOGPIXELSX: return caps.pixelsPerInchX;
    case LOGPIXELSY: return caps.pixelsPerInchY;
    default: return 0;
    }
}

CRect CDC::GetSurfaceRect() const
{
    if (!m_backend)
        return CRect();
    return CRect(CPoint(0, 0), m_backend->GetCaps().size);
}

// --- mapping -------------------------------------------------------------------

int CDC::SetMapMode(int mode) { return m_state.mapping.SetMapMode(mode); }
int CDC::GetMapMode() const { return m_state.mapping.GetMapMode(); }

// The setters for origins and extents return the value from before the change, so a caller can put
// it back afterwards.
CPoint CDC::SetWindowOrg(int x, int y)
{
    const CPoint previous = m_state.mapping.GetWindowOrg();
    m_state.mapping.SetWindowOrg(CPoint(x, y));
    return previous;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    const CPoint previous = m_state.mapping.GetWindowOrg();
    m_state.mapping.SetWindowOrg(CPoint(previous.x + dx, previous.y + dy));
    return previous;
}

CPoint CDC::GetWindowOrg() const { return m_state.mapping.GetWindowOrg(); }

CSize CDC::SetWindowExt(int cx, int cy)
{
    const CSize previous = m_state.mapping.GetWindowExt();
    m_state.mapping.SetWindowExt(CSize(cx, cy));
    return previous;
}

CSize CDC::GetWindowExt() const { return m_state.mapping.GetWindowExt(); }

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint previous = m_state.mapping.GetViewportOrg();
    m_state.mapping.SetViewportOrg(CPoint(x, y));
    return previous;
}

// The viewport origin counts in device pixels and the window origin in logical units, so the same
// offsets do not move the picture equally.
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint previous = m_state.mapping.GetViewportOrg();
    m_state.mapping.SetViewportOrg(CPoint(previous.x + dx, previous.y + dy));
    return previous;
}

CPoint CDC::GetViewportOrg() const { return m_state.mapping.GetViewportOrg(); }

CSize CDC::SetViewportExt(int cx, int cy)
{
    const CSize previous = m_state.mapping.GetViewportExt();
    m_state.mapping.SetViewportExt(CSize(cx, cy));
    return previous;
}

CSize CDC::GetViewportExt() const { return m_state.mapping.GetViewportExt(); }

const CMapping& CDC::GetMapping() const { return m_state.mapping; }

// Maps in place; a null array or a count of 0 or less changes nothing.
void CDC::LPtoDP(CPoint* points, int count) const
{
    for (int i = 0; points != nullptr && i < count; ++i)
        points[i] = m_state.mapping.LPtoDP(points[i]);
}

// Each corner is mapped by itself and the result is not put in order: with a y axis that runs
// upwards, top can come out greater than bottom. ToDeviceRect is the variant that orders the
// corners.
void CDC::LPtoDP(CRect* rect) const
{
    if (rect == nullptr)
        return;
    *rect = CRect(m_state.mapping.LPtoDP(rect->TopLeft()), m_state.mapping.LPtoDP(rect->BottomRight()));
}

void CDC::LPtoDP(CSize* size) const
{
    if (size != nullptr)
        *size = m_state.mapping.LPtoDP(*size);
}

void CDC::DPtoLP(CPoint* points, int count) const
{
    for (int i = 0; points != nullptr && i < count; ++i)
        points[i] = m_state.mapping.DPtoLP(points[i]);
}

void CDC::DPtoLP(CRect* rect) const
{
    if (rect == nullptr)
        return;
    *rect = CRect(m_state.mapping.DPtoLP(rect->TopLeft()), m_state.mapping.DPtoLP(rect->BottomRight()));
}

void CDC::DPtoLP(CSize* size) const
{
    if (size != nullptr)
        *size = m_state.mapping.DPtoLP(*size);
}

// Used for what the backend draws, where the corners must be in order. If a flipped axis maps top
// to 50 and bottom to 10, the result has top 10 and bottom 50.
CRect CDC::ToDeviceRect(int left, int top, int right, int bottom) const
{
    return Normalized(CRect(m_state.mapping.LPtoDP(CPoint(left, top)), m_state.mapping.LPtoDP(CPoint(right, bottom))));
}

// --- attributes --------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF colour)
{
    // Colours are kept as 24 bits: 0xFF0000FF is stored as 0x0000FF. The previous colour is
    // returned.
    return std::exchange(m_state.textColour, colour & 0xFFFFFF);
}
COLORREF CDC::GetTextColor() const { return m_state.textColour; }
COLORREF CDC::SetBkColor(COLORREF colour) { return std::exchange(m_state.bkColour, colour & 0xFFFFFF); }
COLORREF CDC::GetBkColor() const { return m_state.bkColour; }

// An unknown mode returns 0 and keeps the old one. No valid mode is 0, so the caller can tell a
// refusal from a previous value; SetROP2, SetPolyFillMode and SetStretchBltMode follow the same
// rule.
int CDC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}
int CDC::GetBkMode() const { return m_state.bkMode; }

int CDC::SetROP2(int rop)
{
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return std::exchange(m_state.rop2, rop);
}
int CDC::GetROP2() const { return m_state.rop2; }

int CDC::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}
int CDC::GetPolyFillMode() const { return m_state.polyFillMode; }

int CDC::SetStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_state.stretchMode, mode);
}
int CDC::GetStretchBltMode() const { return m_state.stretchMode; }

// Stored without a check: 0 is itself a valid alignment, left and top, so it could not signal a
// refusal.
unsigned CDC::SetTextAlign(unsigned align) { return std::exchange(m_state.textAlign, align); }
unsigned CDC::GetTextAlign() const { return m_state.textAlign; }

// --- objects -------------------------------------------------------------------

template <class Object, class Description>
Object* CDC::StandIn(const Selection<Description>& selection)
{
    if (!selection.description)
        return nullptr;
    // The token is tested before owner is touched, because owner is a raw pointer that may outlive
    // its object.
    if (selection.owner != nullptr && !selection.ownerLife.expired()) {
        auto* owner = static_cast<Object*>(selection.owner);
        // A living object may have been given another description since it was selected; then it
        // no longer represents what this context draws with.
        if (owner->GetDescription() == selection.description)
            return owner;
    }
    for (const auto& object : m_standIns) {
        auto* standIn = dynamic_cast<Object*>(object.get());
        if (standIn != nullptr && standIn->GetDescription() == selection.description)
            return standIn;
    }
    // m_standIns owns the new object, so the caller must not delete it.
    m_standIns.push_back(Object::FromDescription(selection.description));
    return static_cast<Object*>(m_standIns.back().get());
}

CPen* CDC::SelectObject(CPen* pen)
{
    if (pen == nullptr || !pen->IsCreated() || !m_backend)
        return nullptr;
    // Looked up before the slot is overwritten, because the lookup works from the slot. The brush,
    // font and bitmap versions keep the same order.
    CPen* previous = GetCurrentPen();
    Select(pen->GetDescription(), pen, m_state.pen);
    return previous;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (brush == nullptr || !brush->IsCreated() || !m_backend)
        return nullptr;
    CBrush* previous = GetCurrentBrush();
    Select(brush->GetDescription(), brush, m_state.brush);
    return previous;
}

CFont* CDC::SelectObject(CFont* font)
{
    if (font == nullptr || !font->IsCreated() || !m_backend)
        return nullptr;
    CFont* previous = GetCurrentFont();
    // The font stays in logical units here; DeviceFont scales it when it is used, so a later
    // change of mapping still affects it.
    Select(font->GetDescription(), font, m_state.font);
    return previous;
}

bool CDC::SelectSurface(const std::shared_ptr<CBitmapSurface>& surface)
{
    // A surface selected into another context is refused, while the one this context already holds
    // may be selected again.
    if (!surface || (surface->IsSelected() && surface != m_state.bitmap.description))
        return false;
    if (!m_backend->SelectSurface(surface)) {
        // The old surface goes back, so the backend and m_state still agree after a failure.
        m_backend->SelectSurface(m_state.bitmap.description);
        return false;
    }
    // The old mark comes off before the new one goes on: when both are the same surface, the
    // opposite order would leave it unmarked.
    if (m_state.bitmap.description)
        m_state.bitmap.description->SetSelected(false);
    surface->SetSelected(true);
    return true;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Only a memory context takes a bitmap; a window or printer context answers null and changes
    // nothing.
    if (bitmap == nullptr || !bitmap->IsCreated() || !m_backend || !m_memory)
        return nullptr;
    CBitmap* previous = GetCurrentBitmap();
    if (!SelectSurface(bitmap->GetSurface()))
        return nullptr;
    Select(bitmap->GetSurface(), bitmap, m_state.bitmap);
    // The mapping's pixel density follows the device, which is unchanged.
    return previous;
}

// The clip takes a copy of the region instead of holding it as a selected object, so the result is
// a complexity code and not a previous object.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectStockObject(int index)
{
    CGdiObject* stock = CGdiObject::GetStockObject(index);
    if (stock == nullptr)
        return nullptr;
    // The kind picks the overload, so the cast matches the real class and the object lands in the
    // right slot.
    switch (stock->GetKind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(stock));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(stock));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(stock));
    default: return nullptr;
    }
}

CPen* CDC::GetCurrentPen() { return StandIn<CPen>(m_state.pen); }
CBrush* CDC::GetCurrentBrush() { return StandIn<CBrush>(m_state.brush); }
CFont* CDC::GetCurrentFont() { return StandIn<CFont>(m_state.font); }
CBitmap* CDC::GetCurrentBitmap() { return m_memory ? StandIn<CBitmap>(m_state.bitmap) : nullptr; }

LOGPEN CDC::GetCurrentLogPen() const { return m_state.pen.description ? *m_state.pen.description : LOGPEN(); }

LOGBRUSH CDC::GetCurrentLogBrush() const
{
    const auto& brush = m_state.brush.description;
    return brush ? LOGBRUSH{brush->style, brush->colour, brush->hatch} : LOGBRUSH();
}

LOGFONT CDC::GetCurrentLogFont() const { return m_state.font.description ? *m_state.font.description : LOGFONT(); }

int CDC::SaveDC()
{
    if (!m_backend)
        return 0;
    // The copy shares the descriptions, so the saved pens, brushes, fonts and bitmaps stay alive.
    // Levels count from 1, which leaves 0 to mean failure.
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool CDC::RestoreDC(int saved)
{
    const int count = static_cast<int>(m_saved.size());
    // A negative number counts back from the newest level: with 3 saved, -1 gives 3 + 1 - 1 = 3
    // and -3 gives 1. A positive number is a value that SaveDC returned.
    const int level = saved < 0 ? count + 1 + saved : saved;
    if (!m_backend || level < 1 || level > count)
        return false;
    State state = m_saved[level - 1];
    // Drops the restored level and those above it, so a level can be restored only once. The state
    // is copied out first because this destroys it.
    m_saved.resize(level - 1);
    // For pens, brushes and fonts the slot is enough, but a bitmap must also change on the
    // backend. If the surface is refused, for example because another context has selected it
    // meanwhile, the current bitmap stays and the rest is still restored.
    if (m_memory && state.bitmap.description != m_state.bitmap.description) {
        if (!SelectSurface(state.bitmap.description))
            state.bitmap = m_state.bitmap;
    }
    m_state = std::move(state);
    return true;
}

// --- resolving the state for the device -------------------------------------------

CDevicePen CDC::DevicePen() const
{
    const LOGPEN pen = GetCurrentLogPen();
    CDevicePen device;
    device.style = pen.lopnStyle == PS_INSIDEFRAME ? PS_SOLID : pen.lopnStyle;
    device.colour = pen.lopnColor;
    // The width is mapped as a horizontal distance. At least one pixel is kept, so a pen of width
    // 0, or one that scales down to nothing, still draws; abs covers a flipped axis.
    device.width = std::max(1, std::abs(m_state.mapping.LPtoDP(CSize(pen.lopnWidth.x, 0)).cx));
    // Dashes and dots are for one-pixel pens, as with GDI's simple pens, so a PS_DASH pen that
    // maps to 3 pixels becomes solid. PS_NULL is left alone, or an invisible pen would start to
    // draw.
    if (device.width > 1 && device.style != PS_NULL)
        device.style = PS_SOLID;
    return device;
}

LOGFONT CDC::DeviceFont() const
{
    LOGFONT font = GetCurrentLogFont();
    // A height or width of 0 asks for a default size and is passed on as 0; the lower limit of 1
    // would turn it into a tiny font.
    if (font.lfHeight != 0) {
        const int height = std::max(1, std::abs(m_state.mapping.LPtoDP(CSize(0, font.lfHeight)).cy));
        // In a LOGFONT the sign tells character height (negative) from cell height (positive), so
        // only the size is mapped and the sign is put back. Where the mapping doubles, -12 becomes
        // -24.
        font.lfHeight = font.lfHeight < 0 ? -height : height;
    }
    if (font.lfWidth != 0)
        font.lfWidth = std::max(1, std::abs(m_state.mapping.LPtoDP(CSize(font.lfWidth, 0)).cx));
    return font;
}

// Resolved anew for each use, so a change of mapping or selection counts from the next drawing
// call.
CDeviceDrawState CDC::DeviceState() const
{
    CDeviceDrawState state;
    static_cast<CDrawAttributes&>(state) = m_state;
    state.pen = DevicePen();
    if (m_state.brush.description)
        state.brush = *m_state.brush.description;
    state.font = DeviceFont();
    // This points into m_state, so the result must be used before the clip changes or the context
    // goes. Null means no clipping, unlike an empty region, which lets nothing be drawn.
    state.clip = m_state.clip.IsUnlimited() ? nullptr : &m_state.clip;
    return state;
}

// True means the observer has taken the call over and the context must not draw it. The call holds
// logical coordinates, and its points may refer to a local variable of the drawing method, so they
// are valid only while OnDrawCall runs.
bool CDC::Notify(const CDrawCall& call) { return m_observer != nullptr && m_observer->OnDrawCall(*this, call); }

// --- lines and shapes -------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_state.position, CPoint(x, y)); }

CPoint CDC::GetCurrentPosition() const { return m_state.position; }

bool CDC::LineTo(int x, int y)
{
    if (!m_backend)
        return false;
    const CPoint ends[2] = {m_state.position, CPoint(x, y)};
    CDrawCall call;
    call.kind = CDrawCall::Kind::LineTo;
    call.points = ends;
    // Asked before the position moves, so the observer still finds the start of the line in
    // GetCurrentPosition.
    const bool taken = Notify(call);
    // The position moves even when the observer took the line; otherwise the next LineTo would
    // start from the wrong point.
    m_state.position = ends[1];
    if (!taken) {
        const CPoint device[2] = {m_state.mapping.LPtoDP(ends[0]), m_state.mapping.LPtoDP(ends[1])};
        m_backend->Polyline(DeviceState(), device);
    }
    return true;
}

bool CDC::Polyline(const CPoint* points, int count)
{
    if (!m_backend || points == nullptr || count < 2)
        return false;
    CDrawCall call;
    call.kind = CDrawCall::Kind::Polyline;
    call.points = std::span<const CPoint>(points, static_cast<std::size_t>(count));
    if (Notify(call))
        return true;
    // The caller's points are const and stay logical, so the mapping is done on a copy.
    std::vector<CPoint> device(points, points + count);
    LPtoDP(device.data(), count);
    m_backend->Polyline(DeviceState(), device);
    return true;
}

bool CDC::Polygon(const CPoint* points, int count)
{
    if (!m_backend || points == nullptr || count < 2)
        return false;
    CDrawCall call;
    call.kind = CDrawCall::Kind::Polygon;
    call.points = std::span<const CPoint>(points, static_cast<std::size_t>(count));
    if (Notify(call))
        return true;
    std::vector<CPoint> device(points, points + count);
    LPtoDP(device.data(), count);
    m_backend->Polygon(DeviceState(), device);
    return true;
}

bool CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_backend)
        return false;
    CDrawCall call;
    call.kind = CDrawCall::Kind::Rectangle;
    call.rect = CRect(left, top, right, bottom);
    // The observer gets the corners as the caller gave them; only the backend gets the ordered
    // device rectangle.
    if (!Notify(call))
        m_backend->Rectangle(DeviceState(), ToDeviceRect(left, top, right, bottom));
    return true;
}

bool CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_backend)
        return false;
    CDrawCall call;
    call.kind = CDrawCall::Kind::Ellipse;
    call.rect = CRect(left, top, right, bottom);
    if (!Notify(call))
        m_backend->Ellipse(DeviceState(), ToDeviceRect(left, top, right, bottom));
    return true;
}

bool CDC::RoundRect(const CRect& rect, CPoint corner)
{
    if (!m_backend)
        return false;
    CDrawCall call;
    call.kind = CDrawCall::Kind::RoundRect;
    call.rect = rect;
    call.size = CSize(corner.x, corner.y);
    if (!Notify(call)) {
        // The corner is a distance, so it is mapped as a size, without the origins. A flipped axis
        // would make it negative, hence abs below.
        const CSize size = m_state.mapping.LPtoDP(CSize(corner.x, corner.y));
        m_backend->RoundRect(DeviceState(), ToDeviceRect(rect.left, rect.top, rect.right, rect.bottom),
                             CSize(std::abs(size.cx), std::abs(size.cy)));
    }
    return true;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    if (!m_backend)
        return CLR_INVALID;
    const CPoint point(x, y);
    CDrawCall call;
    call.kind = CDrawCall::Kind::SetPixel;
    call.points = std::span<const CPoint>(&point, 1);
    call.colour = colour;
    if (!Notify(call))
        m_backend->SetPixel(DeviceState(), m_state.mapping.LPtoDP(point), colour & 0xFFFFFF);
    // This is the colour asked for, not what the device made of it, and a point outside the clip
    // is not reported.
    return colour & 0xFFFFFF;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_backend)
        return CLR_INVALID;
    // The clip is kept in device pixels, so the point is mapped before the test. A pixel outside
    // the clip counts as unreadable.
    const CPoint device = m_state.mapping.LPtoDP(CPoint(x, y));
    if (!m_state.clip.Contains(device))
        return CLR_INVALID;
    return m_backend->GetPixel(device);
}

void CDC::FillRect(const CRect& rect, CBrush* brush)
{
    // The brush is used for this call alone and is not selected, so the current brush stays as it
    // was.
    if (!m_backend || brush == nullptr || !brush->IsCreated())
        return;
    CDrawCall call;
    call.kind = CDrawCall::Kind::FillRect;
    call.rect = rect;
    if (!Notify(call))
        m_backend->FillRect(DeviceState(), ToDeviceRect(rect.left, rect.top, rect.right, rect.bottom),
                            *brush->GetDescription());
}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour)
{
    // The solid brush is built on the spot, so no CBrush has to be created or selected for a plain
    // colour.
    if (!m_backend)
        return;
    CDrawCall call;
    call.kind = CDrawCall::Kind::FillRect;
    call.rect = rect;
    call.colour = colour;
    if (!Notify(call))
        m_backend->FillRect(DeviceState(), ToDeviceRect(rect.left, rect.top, rect.right, rect.bottom),
                            CDeviceBrush{BS_SOLID, colour & 0xFFFFFF, 0, nullptr});
}

void CDC::FrameRect(const CRect& rect, CBrush* brush)
{
    if (!m_backend || brush == nullptr || !brush->IsCreated())
        return;
    CDrawCall call;
    call.kind = CDrawCall::Kind::FillRect;
    call.rect = rect;
    if (Notify(call))
        return;
    const CRect r = ToDeviceRect(rect.left, rect.top, rect.right, rect.bottom);
    if (r.IsRectEmpty())
        return;
    const CDeviceDrawState state = DeviceState();
    const CDeviceBrush& fill = *brush->GetDescription();
    // The frame is one device pixel thick whatever the mapping. The top and bottom rows take the
    // full width and the sides leave the corners out: for (0,0,10,5) the rows are y 0 and y 4, and
    // the sides cover y 1 to 3 at x 0 and x 9.
    m_backend->FillRect(state, CRect(r.left, r.top, r.right, r.top + 1), fill);
    m_backend->FillRect(state, CRect(r.left, r.bottom - 1, r.right, r.bottom), fill);
    m_backend->FillRect(state, CRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), fill);
    m_backend->FillRect(state, CRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), fill);
}

void CDC::DrawFocusRect(const CRect& rect)
{
    // Goes straight to the backend without Notify, so an observer does not hear of focus
    // rectangles.
    if (m_backend)
        m_backend->FocusRect(DeviceState(), ToDeviceRect(rect.left, rect.top, rect.right, rect.bottom));
}

// --- text --------------------------------------------------------------------------

void CDC::DrawTextLine(const CDeviceDrawState& state, CPoint topLeft, const std::wstring& text, const CRect* clip)
{
    // Expects device pixels and a resolved state; the callers have already done the mapping and
    // alignment.
    m_backend->TextOut(state, topLeft, text, clip);
}

bool CDC::TextOut(int x, int y, const std::wstring& text) { return ExtTextOut(x, y, 0, nullptr, text); }

bool CDC::ExtTextOut(int x, int y, unsigned options, const CRect* rect, const std::wstring& text)
{
    if (!m_backend)
        return false;
    const CPoint point(x, y);
    CDrawCall call;
    call.kind = CDrawCall::Kind::TextOut;
    call.points = std::span<const CPoint>(&point, 1);
    call.text = text;
    call.format = options;
    if (rect != nullptr)
        call.rect = *rect;
    if (Notify(call))
        return true;
    const CDeviceDrawState state = DeviceState();
    CRect deviceRect;
    if (rect != nullptr)
        deviceRect = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // Comes before the test for empty text, because an empty string with ETO_OPAQUE is a usual way
    // to fill a rectangle with the background colour.
    if (rect != nullptr && (options & ETO_OPAQUE))
        m_backend->FillRect(state, deviceRect, CDeviceBrush{BS_SOLID, m_state.bkColour, 0, nullptr});
    if (text.empty())
        return true;
    // The point is mapped first and shifted afterwards, because the text extent is measured in
    // device pixels.
    CPoint at = m_state.mapping.LPtoDP(point);
    const unsigned align = m_state.textAlign;
    const CSize extent = m_backend->GetTextExtent(state.font, text);
    // TA_CENTER contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so the wider values
    // are compared whole and tested first. Centred text 41 pixels wide moves left by 20.
    if ((align & TA_CENTER) == TA_CENTER)
        at.x -= extent.cx / 2;
    else if (align & TA_RIGHT)
        at.x -= extent.cx;
    if ((align & TA_BASELINE) == TA_BASELINE)
        at.y -= m_backend->GetTextMetrics(state.font).tmAscent;
    else if (align & TA_BOTTOM)
        at.y -= extent.cy;
    DrawTextLine(state, at, text, rect != nullptr && (options & ETO_CLIPPED) ? &deviceRect : nullptr);
    return true;
}

int CDC::DrawText(const std::wstring& text, CRect* rect, unsigned format)
{
    // The text is laid out in lines and then either measured or drawn. The result is the text
    // height in logical units, made positive for a flipped axis, or 0 without a device or
    // rectangle.
    if (!m_backend || rect == nullptr)
        return 0;
    // Measuring draws nothing, so the observer is not asked; a taken call would leave the caller
    // without the rectangle it wants.
    if (!(format & DT_CALCRECT)) {
        CDrawCall call;
        call.kind = CDrawCall::Kind::DrawText;
        call.rect = *rect;
        call.text = text;
        call.format = format;
        if (Notify(call))
            return std::abs(m_state.mapping.DPtoLP(CSize(0, m_backend->GetTextMetrics(DeviceFont()).tmHeight)).cy);
    }
    const CDeviceDrawState state = DeviceState();
    const CRect area = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // Area has its corners in order, so on a flipped axis its top left is not the caller's corner.
    // Measuring grows from the caller's corner, which is mapped separately here.
    const CPoint areaTopLeft = m_state.mapping.LPtoDP(rect->TopLeft());
    const int lineHeight = m_backend->GetTextMetrics(state.font).tmHeight;
    // The layout measures pieces through this callback in device pixels, the same unit as
    // area.Width(), so its widths can be compared with the area.
    const auto lines = CTextLayout::Layout(text, format, area.Width(), [&](std::wstring_view piece) {
        return piece.empty() ? 0 : m_backend->GetTextExtent(state.font, piece).cx;
    });
    const int total = lineHeight * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const auto& line : lines)
            widest = std::max(widest, line.width);
        // Wrapped text keeps at least the width it was given; the rectangle grows only when a line
        // is wider than that.
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            widest = std::max(widest, area.Width());
        // The caller's left and top stay as they are. With a one-to-one mapping, two lines of 16
        // pixels put bottom 32 below top.
        const CPoint corner = m_state.mapping.DPtoLP(CPoint(areaTopLeft.x + widest, areaTopLeft.y + total));
        rect->right = corner.x;
        rect->bottom = corner.y;
        return std::abs(m_state.mapping.DPtoLP(CSize(0, total)).cy);
    }

    int y = area.top;
    // Vertical placement needs DT_SINGLELINE, as in GDI; other text starts at the top. A 16 pixel
    // line centred in an area 30 high starts 7 pixels down.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = area.top + (area.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = area.bottom - lineHeight;
    }
    const CRect* clip = (format & DT_NOCLIP) ? nullptr : &area;
    for (const auto& line : lines) {
        int x = area.left;
        // Each line is placed by its own width. One that is wider than the area starts left of it:
        // width 120 in an area of 100 gives an offset of -10.
        if (format & DT_CENTER)
            x = area.left + (area.Width() - line.width) / 2;
        else if (format & DT_RIGHT)
            x = area.right - line.width;
        // An empty line draws nothing but still moves y down, so blank lines keep their height.
        if (!line.text.empty())
            DrawTextLine(state, CPoint(x, y), line.text, clip);
        y += lineHeight;
    }
    return std::abs(m_state.mapping.DPtoLP(CSize(0, total)).cy);
}

CSize CDC::GetTextExtent(const std::wstring& text) const
{
    if (!m_backend)
        return CSize();
    // Measured with the device font and then mapped back, so the result includes the rounding that
    // drawing will have.
    return m_state.mapping.DPtoLP(m_backend->GetTextExtent(DeviceFont(), text));
}

bool CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!m_backend || metrics == nullptr)
        return false;
    TEXTMETRIC m = m_backend->GetTextMetrics(DeviceFont());
    // Heights and widths go through separate axes, because the two scales may differ. Fields not
    // converted below are passed on as the backend gives them.
    const auto vertical = [this](int v) { return m_state.mapping.DPtoLP(CSize(0, v)).cy; };
    const auto horizontal = [this](int v) { return m_state.mapping.DPtoLP(CSize(v, 0)).cx; };
    m.tmHeight = vertical(m.tmHeight);
    m.tmAscent = vertical(m.tmAscent);
    m.tmDescent = vertical(m.tmDescent);
    m.tmInternalLeading = vertical(m.tmInternalLeading);
    m.tmExternalLeading = vertical(m.tmExternalLeading);
    m.tmAveCharWidth = horizontal(m.tmAveCharWidth);
    m.tmMaxCharWidth = horizontal(m.tmMaxCharWidth);
    *metrics = m;
    return true;
}

std::wstring CDC::GetTextFace() const
{
    const LOGFONT font = GetCurrentLogFont();
    const std::wstring face = font.FaceName();
    // A font without a face name gets the one MapFontFace picks from its pitch and family.
    return face.empty() ? qlm::MapFontFace(face, font.lfPitchAndFamily) : face;
}

// --- clipping ------------------------------------------------------------------------

int CDC::SelectClipRgn(const CRgn* region)
{
    if (!m_backend)
        return RGN_ERROR;
    // Null takes clipping away altogether, which is not the same as selecting an empty region.
    if (region == nullptr) {
        m_state.clip = CClipRegion();
        return SIMPLEREGION;
    }
    if (!region->IsCreated())
        return RGN_ERROR;
    // A copy, so later changes to the region object do not reach the clip. Regions are already in
    // device pixels, so nothing is mapped, unlike in the rectangle versions below.
    m_state.clip = *region->GetDescription();
    return m_state.clip.Complexity();
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    if (!m_backend)
        return RGN_ERROR;
    CDrawCall call;
    call.kind = CDrawCall::Kind::ExcludeClipRect;
    call.rect = CRect(left, top, right, bottom);
    // The answer is not used: the clip has to follow in either case, because later drawing and
    // GetClipBox depend on it.
    Notify(call);
    // Exclude leaves an unlimited region unchanged, so it is first limited to the surface. On a
    // 100 by 100 surface, excluding the left 20 columns then leaves x from 20 to 100.
    if (m_state.clip.IsUnlimited())
        m_state.clip = CClipRegion(GetSurfaceRect());
    m_state.clip.Exclude(ToDeviceRect(left, top, right, bottom));
    return m_state.clip.Complexity();
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    if (!m_backend)
        return RGN_ERROR;
    CDrawCall call;
    call.kind = CDrawCall::Kind::IntersectClipRect;
    call.rect = CRect(left, top, right, bottom);
    Notify(call);
    // No limit to the surface is needed first: an unlimited region simply becomes the rectangle.
    m_state.clip.Intersect(ToDeviceRect(left, top, right, bottom));
    return m_state.clip.Complexity();
}

int CDC::GetClipBox(CRect* rect) const
{
    if (!m_backend || rect == nullptr)
        return RGN_ERROR;
    // Without clipping the box is the whole surface. It is mapped back corner by corner, so on a
    // flipped axis top may be greater than bottom.
    CRect box = m_state.clip.GetBox(GetSurfaceRect());
    DPtoLP(&box);
    *rect = box;
    return m_state.clip.Complexity();
}

// --- bitmaps -------------------------------------------------------------------------

bool CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, std::uint32_t rop)
{
    // The logical sizes are equal, but the picture is still scaled when the two contexts have
    // different mappings.
    return StretchBlt(x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

bool CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, std::uint32_t rop)
{
    if (!m_backend)
        return false;
    // These three codes use only the brush or a fixed colour, so the source may be null.
    const bool needsSource = rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS;
    if (needsSource && (source == nullptr || !source->m_backend))
        return false;
    CDrawCall call;
    call.kind = CDrawCall::Kind::Blit;
    call.rect = CRect(x, y, x + width, y + height);
    call.format = rop;
    if (Notify(call))
        return true;
    // Corners as mapped, not normalised: a destination that runs against the
    // source mirrors the picture.
    CRect dest(m_state.mapping.LPtoDP(CPoint(x, y)), m_state.mapping.LPtoDP(CPoint(x + width, y + height)));
    CRect from;
    if (needsSource) {
        // The source corners go through the source context's own mapping, not this one's.
        from = CRect(source->m_state.mapping.LPtoDP(CPoint(sourceX, sourceY)),
                     source->m_state.mapping.LPtoDP(CPoint(sourceX + sourceWidth, sourceY + sourceHeight)));
        // The source is put in order and the destination swapped with it, so any mirroring is
        // carried by the destination alone. Source 10 to 0 onto 0 to 10 becomes 0 to 10 onto 10 to
        // 0; if both run backwards, the two swaps cancel out.
        if (from.left > from.right) {
            std::swap(from.left, from.right);
            std::swap(dest.left, dest.right);
        }
        if (from.top > from.bottom) {
            std::swap(from.top, from.bottom);
            std::swap(dest.top, dest.bottom);
        }
    } else {
        // With no source there is no picture to mirror, so the destination is simply put in order.
        dest.NormalizeRect();
    }
    return m_backend->Blit(DeviceState(), dest, needsSource ? source->m_backend.get() : nullptr, from, rop);
}

bool CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                         int sourceWidth, int sourceHeight, COLORREF transparent)
{
    if (!m_backend || source == nullptr || !source->m_backend)
        return false;
    CDrawCall call;
    call.kind = CDrawCall::Kind::Blit;
    call.rect = CRect(x, y, x + width, y + height);
    if (Notify(call))
        return true;
    // Unlike in StretchBlt, both rectangles are put in order, so negative sizes or flipped axes do
    // not mirror the picture.
    const CRect dest = ToDeviceRect(x, y, x + width, y + height);
    const CRect from = Normalized(CRect(source->m_state.mapping.LPtoDP(CPoint(sourceX, sourceY)),
                                        source->m_state.mapping.LPtoDP(CPoint(sourceX + sourceWidth,
                                                                              sourceY + sourceHeight))));
    return m_backend->TransparentBlit(DeviceState(), dest, *source->m_backend, from, transparent & 0xFFFFFF);
}

bool CDC::DrawIcon(int x, int y, const CPixelImage& icon)
{
    if (!m_backend || icon.IsEmpty())
        return false;
    const CPoint point(x, y);
    CDrawCall call;
    call.kind = CDrawCall::Kind::Blit;
    call.rect = CRect(point, icon.Size());
    // Only the position is mapped; the icon's size is not scaled by the mapping here.
    if (!Notify(call))
        m_backend->DrawImage(DeviceState(), m_state.mapping.LPtoDP(point), icon);
    return true;
}
