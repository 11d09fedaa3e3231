#pragma once
// The process-wide recorder of DXF drawings. A DXF export opens it on a file
// and repaints the design view; the scene drawing hands its context to
// the recorder, which watches the context's drawing calls: while recording
// it takes over lines, polylines, polygons, rectangles, ellipses and texts
// (laid out or written at a point)
// and turns them into DXF entities in drawing units (the client area 10000
// units wide, y upwards), cut to the client area, on the layer named last;
// an opaque face hides what was recorded behind it. Everything else the
// context draws as usual. The end of the repaint closes the recorder, which
// writes the file (through a temporary file put in the target's place).
//
// While idle the recorder takes nothing, so a repaint draws exactly as
// without it; the layer named last is still remembered, so the drawing code
// can name and restore its layers the same way in both cases.
//
// One recorder per process, used on the user-interface thread only.

#include "bom/CDxfHider.h"
#include "bom/DxfDrawing.h"
#include "platform/framework/CDCObserver.h"

#include <memory>
#include <string>

class CDC;
class CSafeSave;

class CDxfRecorder : public CDCObserver {
public:
    static CDxfRecorder& Get();
    ~CDxfRecorder() override;
    CDxfRecorder(const CDxfRecorder&) = delete;
    CDxfRecorder& operator=(const CDxfRecorder&) = delete;

    // Starts a recording that Close writes to the path: 1 started; 0 when a
    // recording is already under way (nothing changes) or the file cannot be
    // created (the user is told).
    int Open(const std::wstring& path);
    // Ends a recording and writes its file: 1 written; 0 when not recording,
    // or when the file could not be written (the user is told).
    int Close();

    // While recording, the layer of that exact name becomes current, added
    // with the colour (a DXF colour index) when it is new; an existing layer
    // keeps its first colour.
    void SetLayer(const std::wstring& name, int colour = 7);
    // The current layer's name (while idle, the name set last).
    const std::wstring& GetLayerName() const;

    // Whether an export is recording the drawing now.
    bool IsRecording() const { return m_bRecording; }
    // Starts or ends a recording without a file, for the drawing code's
    // tests: ending it drops what was recorded.
    void SetRecording(bool recording);

    // Watches the context's drawing calls while recording (the document's
    // drawing attaches the recorder to the context it draws on).
    bool OnDrawCall(CDC& dc, const CDrawCall& call) override;

    // What has been recorded so far.
    const CDxfDrawing& GetDrawing();

private:
    CDxfRecorder() = default;

    void Start();
    void Reset();
    int Finish(bool tellUser);

    // Recording operations.
    void LineTo(CDC& dc, CPoint to);
    void Polyline(CDC& dc, const CPoint* points, int count);
    void Polygon(CDC& dc, const CPoint* points, int count);
    void Rectangle(CDC& dc, const CRect& rect);
    void Ellipse(CDC& dc, const CRect& rect);
    void DrawText(CDC& dc, const std::wstring& text, const CRect& rect, unsigned format);
    // A line of text at a reference point, placed by the context's text
    // alignment: recorded as DrawText in the box the text covers.
    void TextOut(CDC& dc, CPoint at, const std::wstring& text);
    void ExcludeClipRect(CDC& dc, const CRect& rect);

    // Converts the points to drawing units in place (unless premapped);
    // false when the primitive lies outside the frame. Mode 0: no test;
    // 1: each segment between points cut to the frame, rejected when its
    // middle is not inside; 2: a text box (two corners) rejected unless
    // wholly inside.
    bool MapPoints(CDC& dc, CPoint* points, int count, int mode);
    // Removes or cuts what the convex polygon (logical units unless
    // premapped) covers among the lines and texts recorded from mark
    // `first` on (CDxfHider::Added).
    void HideBehind(CDC& dc, const CPoint* points, int count, int first);
    // A style after the other styles; a line or text on the current layer
    // after the other lines and texts.
    void AddEntity(const CDxfEntity& entity);
    void AddLine(CPoint from, CPoint to);
    int FindStyle(const CDxfEntity& style, const std::wstring& face);

    bool m_bRecording = false;
    bool m_bPremapped = false;
    std::unique_ptr<CSafeSave> m_file;
    std::wstring m_strPath;
    // The text styles, layers and frame; the lines and texts are kept in
    // the hider until the drawing is asked for.
    CDxfDrawing m_drawing;
    CDxfHider m_hider{m_drawing};
    int m_nCurrentLayer = 0;
    std::wstring m_strIdleLayer = L"0";
    // The last rectangle given to ExcludeClipRect (drawing units) and the
    // hider's mark of the first line or text recorded after it.
    std::array<CPoint, 4> m_excluded{};
    int m_nExcludedFrom = 0;
};
