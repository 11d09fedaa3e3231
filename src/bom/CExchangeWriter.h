#pragma once
// The exchange file of one run for the CAD tool ("P3D") or the BIM service
// ("O3D"): a header about the run, the run's path from its start element as
// alternating "pos:" (moves) and "dev:" (devices) records, the tap-off
// units with their positions and, for the BIM service, the upstream
// equipment. The whole file is built in memory (the counts are put in once
// known) and handed over as 8-bit text with CR LF line ends.

#include "bom/CExchangeDevice.h"
#include "document/C3DPoint.h"

#include <deque>
#include <string>

class CDev;
class CPavinDoc;
class CRun;

class CExchangeWriter {
public:
    CExchangeWriter(CRun& run, bool bim);

    // The file's text ("\n" line ends, before the 8-bit conversion).
    std::wstring WriteText();
    // The file's bytes: the text in the 8-bit page, CR LF line ends.
    std::string WriteBytes();
    // The number of devices "nbdev" counts (after a write).
    int GetDeviceCount() const { return m_nDevices; }

    // The header's codes.
    static std::wstring ProductCode(const std::wstring& catalog);
    static std::wstring RatingCode(const std::wstring& catalog, const std::wstring& calibre);
    static std::wstring PoleCode(const std::wstring& catalog, const std::wstring& neutral);
    static std::wstring OptionCode(const CRun& run);
    // "S%04d" tokens of a straight stretch, at most 9999 each.
    static void AddStraight(std::wstring& path, long long length);
    // The number of extra JT feed devices of a run.
    static int CountExchangeDevices(const CRun& run);
    // The point relative to the element's position in the element's own
    // axes (its body's normals of the direction port and of the faces
    // serving connections 1 and 2); the point itself when it has no body.
    static C3DPoint PointInDeviceAxes(const C3DPoint& point, const CDev& element);

private:
    struct CBranch {
        int label = 0;
        CDev* element = nullptr;
        int port = -1;
        int sideFlag = 0;
    };

    void WriteHeader();
    int WriteBody();
    void WriteDevice(CExchangeDevice& device, std::wstring& path);
    void WriteDeviceLine(const CExchangeDevice& device);
    // A JHF tee written as a family-41 device: the end and the elbow that
    // stand for its offset, after its own line.
    void WriteTeePair(const CExchangeDevice& tee, std::wstring& path);
    // A tee that ends its main line on a labelled path: the "#Te#" record
    // and the move round the tee, before its own line.
    void WriteTeeDetour(const CExchangeDevice& tee, std::wstring& path);
    // Puts rotation tokens at the end of the last "pos:" line.
    void AppendToLastPos(const std::wstring& tokens);
    void WritePos(const std::wstring& path);
    int WriteTapOffPositions();
    // The start element's equipment block into m_strEquipment; 1 when one
    // was added.
    int WriteExchangeGeometry(const CDev& element);
    // Gives the first unlabelled equipment block the label.
    void LabelEquipment(int label);
    void WriteEquipmentSection();
    std::wstring Label(const wchar_t* prefix, int label) const;

    CRun& m_run;
    bool m_bBim = false;
    CExchangeDeviceCoder m_coder;
    int m_nRange = 0;
    std::wstring m_out;
    std::size_t m_nLastPosEnd = std::wstring::npos;
    int m_nDevices = 0;
    int m_nLabels = 0;
    std::wstring m_strEquipment;
    int m_nEquipment = 0;
    bool m_bEquipmentWaiting = false;
    bool m_bEquipmentInFront = false;
    // The first length of a resumed JHF "PB" tee, added to the next device.
    int m_nCarried = 0;
};
