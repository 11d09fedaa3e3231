#pragma once
// The drawing context: GDI-like drawing in logical units through a mapping
// mode, with selected pen, brush, font and (memory contexts) bitmap, text and
// background colours, background and raster modes and a clipping region. The
// context keeps all of this state itself and hands primitives in device
// units to its backend (CDrawingBackend): the wx host's screen back buffers,
// memory bitmaps and printers, or the recording host of the tests.
//
// A context without a backend draws nothing and measures nothing; its calls
// answer failure.

#include "platform/framework/CClipRegion.h"
#include "platform/framework/CMapping.h"
#include "platform/framework/CWindowSurface.h"
#include "platform/framework/DeviceDrawState.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/GdiTypes.h"
#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBitmap;
class CBitmapSurface;
class CBrush;
class CDCObserver;
class CDrawingBackend;
class CFont;
class CGdiObject;
class CPen;
class CPixelImage;
class CRgn;
class CWnd;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // --- creation --------------------------------------------------------
    // Draws through the backend from now on; the state is reset. A memory
    // backend starts with a 1 x 1 bitmap selected.
    bool AttachBackend(std::unique_ptr<CDrawingBackend> backend);
    // A context on a window's surface (paint or client use).
    bool CreateForWindow(CWindowSurface& surface, CWindowSurface::Use use, CWnd* window = nullptr);
    // A memory context whose device is like that of dc; it draws into the
    // bitmap selected into it (a 1 x 1 bitmap at first).
    bool CreateCompatibleDC(CDC* dc);
    // Lets go of the backend (a client context shows what it drew).
    bool DeleteDC();
    bool HasBackend() const { return m_backend != nullptr; }
    CDrawingBackend* GetBackend() const { return m_backend.get(); }

    // The window this context draws into, when its creator said so.
    CWnd* GetWindow() const { return m_window; }
    void SetWindow(CWnd* window) { m_window = window; }
    bool IsPrinting() const;
    int GetDeviceCaps(int index) const;
    // The drawing surface in device pixels: (0, 0, HORZRES, VERTRES).
    CRect GetSurfaceRect() const;

    void SetObserver(CDCObserver* observer) { m_observer = observer; }
    CDCObserver* GetObserver() const { return m_observer; }

    // --- mapping ---------------------------------------------------------
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(CPoint origin) { return SetWindowOrg(origin.x, origin.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint GetWindowOrg() const;
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(CSize extent) { return SetWindowExt(extent.cx, extent.cy); }
    CSize GetWindowExt() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(CPoint origin) { return SetViewportOrg(origin.x, origin.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(CSize extent) { return SetViewportExt(extent.cx, extent.cy); }
    CSize GetViewportExt() const;
    const CMapping& GetMapping() const;

    void LPtoDP(CPoint* points, int count = 1) const;
    void LPtoDP(CRect* rect) const;
    // Sizes: by the magnitudes of the extents, sign kept.
    void LPtoDP(CSize* size) const;
    void DPtoLP(CPoint* points, int count = 1) const;
    void DPtoLP(CRect* rect) const;
    void DPtoLP(CSize* size) const;

    // --- attributes ------------------------------------------------------
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);          // TRANSPARENT, OPAQUE
    int GetBkMode() const;
    int SetROP2(int rop);             // R2_...
    int GetROP2() const;
    int SetPolyFillMode(int mode);    // ALTERNATE, WINDING
    int GetPolyFillMode() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    unsigned SetTextAlign(unsigned align); // TA_...
    unsigned GetTextAlign() const;

    // --- objects ---------------------------------------------------------
    // Each answers the object selected before (possibly a stand-in the
    // context owns), or null when the object was not created (nothing
    // changes then).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    // Memory contexts only; null when the bitmap cannot be drawn into by
    // this device or is selected into another context.
    CBitmap* SelectObject(CBitmap* bitmap);
    // As SelectClipRgn.
    int SelectObject(CRgn* region);
    CGdiObject* SelectStockObject(int index);

    CPen* GetCurrentPen();
    CBrush* GetCurrentBrush();
    CFont* GetCurrentFont();
    CBitmap* GetCurrentBitmap();
    // The selected objects' descriptions; the pen width in logical units.
    LOGPEN GetCurrentLogPen() const;
    LOGBRUSH GetCurrentLogBrush() const;
    LOGFONT GetCurrentLogFont() const;

    // Saves the whole state; answers its level (1, 2, ...), 0 without a
    // backend. RestoreDC(-1) takes the last saved state, RestoreDC(n) the
    // state of level n (dropping the later ones).
    int SaveDC();
    bool RestoreDC(int saved);

    // --- lines and shapes --------------------------------------------------
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint point) { return MoveTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    bool LineTo(int x, int y);
    bool LineTo(CPoint point) { return LineTo(point.x, point.y); }
    bool Polyline(const CPoint* points, int count);
    bool Polygon(const CPoint* points, int count);
    bool Rectangle(int left, int top, int right, int bottom);
    bool Rectangle(const CRect& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    bool Ellipse(int left, int top, int right, int bottom);
    bool Ellipse(const CRect& rect) { return Ellipse(rect.left, rect.top, rect.right, rect.bottom); }
    bool RoundRect(const CRect& rect, CPoint corner);
    // Answers the colour set (the colour asked for here), CLR_INVALID when
    // nothing was set.
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF SetPixel(CPoint point, COLORREF colour) { return SetPixel(point.x, point.y, colour); }
    COLORREF GetPixel(int x, int y) const;
    void FillRect(const CRect& rect, CBrush* brush);
    void FillSolidRect(const CRect& rect, COLORREF colour);
    // A one-pixel frame in the brush, inside the rectangle.
    void FrameRect(const CRect& rect, CBrush* brush);
    // Toggles a dotted frame: drawn twice, it is gone.
    void DrawFocusRect(const CRect& rect);

    // --- text ------------------------------------------------------------
    bool TextOut(int x, int y, const std::wstring& text);
    // ETO_OPAQUE fills the rectangle with the background colour first;
    // ETO_CLIPPED clips the text to it.
    bool ExtTextOut(int x, int y, unsigned options, const CRect* rect, const std::wstring& text);
    // Lays the text out in the rectangle (DT_...); answers the height of the
    // text in logical units, 0 on failure. DT_CALCRECT only measures: the
    // rectangle's right and bottom are moved to fit the text.
    int DrawText(const std::wstring& text, CRect* rect, unsigned format);
    int DrawText(const std::wstring& text, CRect& rect, unsigned format) { return DrawText(text, &rect, format); }
    CSize GetTextExtent(const std::wstring& text) const;
    CSize GetOutputTextExtent(const std::wstring& text) const { return GetTextExtent(text); }
    bool GetTextMetrics(TEXTMETRIC* metrics) const;
    std::wstring GetTextFace() const;

    // --- clipping (rectangles in logical units, regions in device pixels) --
    // Null: no clipping. Answers the region's complexity (RGN_ERROR on failure).
    int SelectClipRgn(const CRgn* region);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const CRect& rect) { return ExcludeClipRect(rect.left, rect.top, rect.right, rect.bottom); }
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const CRect& rect) { return IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom); }
    // The smallest rectangle around the visible part, in logical units.
    int GetClipBox(CRect* rect) const;

    // --- bitmaps -----------------------------------------------------------
    bool BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, std::uint32_t rop);
    bool StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                    int sourceHeight, std::uint32_t rop);
    bool TransparentBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                        int sourceHeight, COLORREF transparent);
    // A picture (an icon with its mask as coverage) at its own size.
    bool DrawIcon(int x, int y, const CPixelImage& icon);

private:
    template <class T> struct Selection {
        std::shared_ptr<T> description;
        CGdiObject* owner = nullptr;
        std::weak_ptr<const void> ownerLife;
    };

    struct State : CDrawAttributes {
        CMapping mapping;
        Selection<const LOGPEN> pen;
        Selection<const CDeviceBrush> brush;
        Selection<const LOGFONT> font;
        Selection<CBitmapSurface> bitmap;
        unsigned textAlign = TA_LEFT | TA_TOP;
        CPoint position;
        CClipRegion clip;
    };

    void ResetState();
    CDeviceDrawState DeviceState() const;
    CDevicePen DevicePen() const;
    LOGFONT DeviceFont() const;
    bool Notify(const struct CDrawCall& call);
    bool SelectSurface(const std::shared_ptr<CBitmapSurface>& surface);
    CRect ToDeviceRect(int left, int top, int right, int bottom) const;
    void DrawTextLine(const CDeviceDrawState& state, CPoint topLeft, const std::wstring& text, const CRect* clip);
    template <class Object, class Description>
    Object* StandIn(const Selection<Description>& selection);

    std::unique_ptr<CDrawingBackend> m_backend;
    CWnd* m_window = nullptr;
    CDCObserver* m_observer = nullptr;
    bool m_memory = false;
    State m_state;
    std::vector<State> m_saved;
    std::vector<std::unique_ptr<CGdiObject>> m_standIns;
};
