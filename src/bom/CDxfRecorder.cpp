// The recorder's control: opening and closing a recording, its layers, the
// entity array, and which drawing calls it takes over.

#include "bom/CDxfRecorder.h"

#include "bom/CDxfWriter.h"
#include "bom/SheetValueLines.h"
#include "platform/archive/CException.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/framework/CDC.h"
#include "platform/core/CSafeSave.h"
#include "platform/core/FrameworkText.h"

#include <algorithm>

// The function-local static is built on the first call and destroyed at process exit, where the
// destructor still writes out a recording left open.
CDxfRecorder& CDxfRecorder::Get()
{
    static CDxfRecorder recorder;
    return recorder;
}

CDxfRecorder::~CDxfRecorder()
{
    // An unfinished recording is written out; there is no one left to tell
    // about a failure at exit.
    if (m_bRecording)
        Finish(false);
}

int CDxfRecorder::Open(const std::wstring& path)
{
    if (m_bRecording)
        return 0;
    try {
        // The file comes before Start, so when it cannot be created the recorder stays idle and
        // the drawing state is untouched.
        m_file = std::make_unique<CSafeSave>(path);
    } catch (const CFileException&) {
        m_file.reset();
        AfxMessageBox(AfxFormatStrings(AfxLoadString(AFX_IDP_FAILED_TO_SAVE_DOC), {path}), MB_OK | MB_ICONWARNING);
        return 0;
    }
    m_strPath = path;
    Start();
    return 1;
}

int CDxfRecorder::Close() { return m_bRecording ? Finish(true) : 0; }

void CDxfRecorder::SetRecording(bool recording)
{
    // Asking for the state already in force does nothing, so passing true during a recording
    // opened on a file keeps that file and its entities.
    if (recording == m_bRecording)
        return;
    if (recording) {
        Start();
        return;
    }
    m_file.reset();
    Reset();
}

void CDxfRecorder::Start()
{
    // Reset clears m_bRecording, so it has to run before the flag is set, and SetLayer needs the
    // flag set or it would only note the idle name. Reset leaves m_file alone because Open has
    // already stored it.
    Reset();
    m_bRecording = true;
    // Layer "0" takes index 0, so m_nCurrentLayer refers to an existing layer from the start.
    SetLayer(L"0", 7);
}

void CDxfRecorder::Reset()
{
    m_bRecording = false;
    m_bPremapped = false;
    m_drawing = CDxfDrawing();
    m_hider.Clear();
    m_nCurrentLayer = 0;
    // All corners equal means no rectangle is pending; ExcludeClipRect tests for that.
    m_excluded = {};
    m_nExcludedFrom = 0;
}

int CDxfRecorder::Finish(bool tellUser)
{
    // The frame is set by the first MapPoints call with a non-empty client area, so a recording
    // that mapped nothing gets no border.
    if (m_drawing.m_bFrameSet) {
        SetLayer(L"0", 7);
        const auto& frame = m_drawing.m_frame;
        // The modulo closes the border: at i = 3 the line runs from corner 3 back to corner 0.
        for (std::size_t i = 0; i < 4; ++i)
            AddLine(frame[i], frame[(i + 1) % 4]);
    }
    // The text must be made before Reset empties the drawing. Reset in turn runs before any
    // message box, so a repaint during the message finds the recorder idle.
    const std::string bytes = CDxfWriter::Write(GetDrawing());
    std::unique_ptr<CSafeSave> target = std::move(m_file);
    Reset();
    if (!target)
        return 1; // a recording without a file (SetRecording)
    UINT failure = 0;
    try {
        WriteSafeSave(*target, bytes);
    } catch (const CFileException& e) {
        failure = e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_TO_SAVE_DOC;
    }
    // The path is copied out because the file object is gone by the time the message is shown.
    const std::wstring path = target->GetTargetPath();
    target.reset();
    if (failure == 0)
        return 1;
    if (tellUser)
        AfxMessageBox(AfxFormatStrings(AfxLoadString(failure), {path}), MB_OK | MB_ICONWARNING);
    return 0;
}

void CDxfRecorder::SetLayer(const std::wstring& name, int colour)
{
    if (!m_bRecording) {
        m_strIdleLayer = name;
        return;
    }
    auto& layers = m_drawing.m_layers;
    // A name is added only after this search fails, so names are unique.
    for (int i = static_cast<int>(layers.size()) - 1; i >= 0; --i) {
        if (layers[static_cast<std::size_t>(i)].m_strName == name) {
            m_nCurrentLayer = i;
            return;
        }
    }
    layers.push_back(CDxfLayer{name, colour, 0});
    m_nCurrentLayer = static_cast<int>(layers.size()) - 1;
}

const std::wstring& CDxfRecorder::GetLayerName() const
{
    // While recording, the reference points into the layer vector, so copy the name before a
    // SetLayer that may add a layer.
    if (!m_bRecording || m_drawing.m_layers.empty())
        return m_strIdleLayer;
    return m_drawing.m_layers[static_cast<std::size_t>(m_nCurrentLayer)].m_strName;
}

const CDxfDrawing& CDxfRecorder::GetDrawing()
{
    auto& entities = m_drawing.m_entities;
    // Cutting back to the styles first keeps repeated calls from appending twice: 2 styles and 5
    // appended entities shrink to 2 before the hider's entities are added again.
    entities.resize(static_cast<std::size_t>(m_drawing.StyleCount()));
    m_hider.AppendTo(entities);
    return m_drawing;
}

void CDxfRecorder::AddEntity(const CDxfEntity& entity)
{
    CDxfEntity added = entity;
    auto& entities = m_drawing.m_entities;
    // The field e has two meanings: for a style it counts the texts using it, for a line or text
    // it is the layer index.
    if (added.m_nKind == CDxfEntity::kindStyle) {
        // Styles stand before the lines and texts (which the hider holds).
        added.e = 0;
        // Entities appended by GetDrawing are dropped here, so the new style lands directly after
        // the last one, at the index FindStyle returns.
        entities.resize(static_cast<std::size_t>(m_drawing.StyleCount()));
        entities.push_back(added);
        return;
    }
    added.e = m_nCurrentLayer;
    ++m_drawing.m_layers[static_cast<std::size_t>(m_nCurrentLayer)].m_nUses;
    // The style must already be in the array, which is why DrawText calls FindStyle before adding
    // its text.
    if (added.m_nKind == CDxfEntity::kindText)
        ++entities[static_cast<std::size_t>(added.m_nStyle)].e;
    m_hider.Add(added);
}

void CDxfRecorder::AddLine(CPoint from, CPoint to)
{
    CDxfEntity line;
    line.m_nKind = CDxfEntity::kindLine;
    line.a = from.x;
    line.b = from.y;
    line.c = to.x;
    line.d = to.y;
    AddEntity(line);
}

bool CDxfRecorder::OnDrawCall(CDC& dc, const CDrawCall& call)
{
    if (!m_bRecording)
        return false;
    const int count = static_cast<int>(call.points.size());
    switch (call.kind) {
    case CDrawCall::Kind::LineTo:
        // Only the end point is used; the start is the context's current position.
        if (count == 2)
            LineTo(dc, call.points[1]);
        return true;
    case CDrawCall::Kind::Polyline:
        Polyline(dc, call.points.data(), count);
        return true;
    case CDrawCall::Kind::Polygon:
        Polygon(dc, call.points.data(), count);
        return true;
    case CDrawCall::Kind::Rectangle:
        Rectangle(dc, call.rect);
        return true;
    case CDrawCall::Kind::Ellipse:
        Ellipse(dc, call.rect);
        return true;
    case CDrawCall::Kind::DrawText:
        DrawText(dc, std::wstring(call.text), call.rect, call.format);
        return true;
    case CDrawCall::Kind::TextOut:
        if (count == 1)
            TextOut(dc, call.points[0], std::wstring(call.text));
        return true;
    case CDrawCall::Kind::ExcludeClipRect:
        ExcludeClipRect(dc, call.rect);
        // Returning false lets the context apply the clipping as well.
        return false;
    default:
        return false;
    }
}
