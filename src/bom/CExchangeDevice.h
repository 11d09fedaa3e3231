#pragma once
// The device codes of the exchange file: for each element that the file's
// walk meets, the catalogue part it stands for as three numbers (family, sub
// code, variant), its legs, its conductor positions, its marks and the
// extra devices it queues. The walk (CExchangeWriter) keeps one device open
// while a part is being walked and writes it when the part is closed.

#include "ranges/CRangeExportTraits.h"

#include <array>
#include <string>
#include <vector>

class CDev;
class CRun;

// The values of one device.
struct CExchangeDevice {
    // Special families, written as fixed texts.
    static constexpr int kNoFamily = -1;
    static constexpr int kResumed = -2;   // "#st#"
    static constexpr int kOpenStart = -3; // "#00#"
    static constexpr int kLooseJoint = -4; // "#Jt#"
    static constexpr int kPark = -5;      // "#Pk#"

    int m_nFamily = 0; // 0: none yet
    int m_nSub = 0;
    int m_nVariant = 0;
    int m_nP = 0, m_nQ = 0, m_nR = 0, m_nS = 0;
    int m_nSpacing = 0; // the first conductor spacing U; 0 none
    int m_nMark = 0;    // V
    int m_nAngle = 90;
    int m_nInLine = 0;
    int m_nKitPosition = 0;
    int m_nKitAttribute = 0; // 128, 256 or 512; 0 none
    bool m_bKitRecorded = false; // the part's first placed kit piece was met
    int m_nRotation = 0;     // 1 "n0180", 2 "T0180", 3 both
    // Conductor positions (204 to 207, 219) and how many are written.
    std::array<double, 5> m_dPositions{};
    int m_nPositions = 0;
    int m_nPhase = -1;   // 215; -1 none
    int m_nSpacing4 = -1; // 216; -1 none
    std::array<int, 3> m_nBarLayout{};
    bool m_bBarLayout = false;
    std::wstring m_strRef;   // the reference as attribute 214 takes it
    std::wstring m_strEntrax; // the element's "ENTRAX"
    const CDev* m_pElement = nullptr;
    // A tee's element at its next port (a JHF tee pair names it when it is
    // an end joint).
    const CDev* m_pFollowing = nullptr;

    bool IsOpen() const { return m_nFamily != 0; }
    // Takes over what was recorded for the next device (in-line length and
    // kit position) while no device was open.
    void TakeRecorded(const CExchangeDevice& from)
    {
        if (from.IsOpen())
            return;
        m_nInLine = from.m_nInLine;
        m_nKitPosition = from.m_nKitPosition;
        m_nKitAttribute = from.m_nKitAttribute;
        m_bKitRecorded = from.m_bKitRecorded;
    }
};

// A JT piece written as its own pair of records (families 42, 44, 46).
struct CExchangePiece {
    int m_nFamily = 0;
    int m_nSub = 0;
    int m_nVariant = 0;
    std::wstring m_strPath;
};

// Works out the devices of one run's elements.
class CExchangeDeviceCoder {
public:
    // The ranges the exchange files tell apart (a catalogue code's is its
    // exchangeRange export trait).
    using enum ExchangeRange;
    static int ExchangeRangeOf(const std::wstring& catalog);

    // What the walk tells about the element it visits.
    struct CVisit {
        CDev* element = nullptr;
        int entryPort = -1;
        int nextPort = -1;
        int w = 0; // chain length through the entry port
        int t = 0; // chain length through the next port
        int sideFlag = 0;
        bool first = false;
        std::wstring reference; // empty when generic
        const std::wstring* pathSoFar = nullptr; // the path text so far
    };

    explicit CExchangeDeviceCoder(CRun& run);

    int GetRangeFamily() const { return m_nRange; }

    // Works out the element's device. `open` is the device of the part
    // being walked (its family 0 when none); the result tells whether a
    // device is complete and must be written now (it is then in `ready`,
    // and `open` holds what stays open).
    bool Visit(const CVisit& visit, CExchangeDevice& open, CExchangeDevice& ready);

    // The JT piece started by the last visits, taken once.
    bool TakePiece(CExchangePiece& piece);
    // The devices queued by the last joint (family, variant), taken once.
    std::vector<std::pair<int, int>> TakeQueued();

    // The pair of two 90-degree elbows turning a then d: 5 to 12 a family
    // 24 sub code, 0 a family 23, -1 two elbows.
    static int ElbowPair(int a, int d);
    // Adds the conductor positions (and on JR runs the bar layout, on JT
    // feeds the phase position) of a device with a first spacing, just
    // before it is written.
    void Complete(CExchangeDevice& device) const;
    // The conductor positions of a device from its spacings: JR runs from
    // the range's four spacings and the conductor count; other runs from
    // "ENTRAX" (one value or up to four "/"-separated ones) and the sub code.
    static void JRPositions(CExchangeDevice& device, const std::array<int, 4>& spacings, int conductors);
    static void EntraxPositions(CExchangeDevice& device, const std::wstring& entrax, int conductors);

private:
    void StartElement(const CVisit& visit, CExchangeDevice& device);
    void StartVariant(const CVisit& visit, CExchangeDevice& device, int side) const;
    int StartSide(const CVisit& visit, const CExchangeDevice& device) const;
    bool JoinPendingElbow(const CVisit& visit, CExchangeDevice& open);
    void Elbow(const CVisit& visit, CExchangeDevice& open) const;
    void Tee(const CVisit& visit, CExchangeDevice& open) const;
    void Special(const CVisit& visit, CExchangeDevice& open) const;
    void Kit(const CVisit& visit, CExchangeDevice& open);
    bool Joint(const CVisit& visit, CExchangeDevice& open, CExchangeDevice& ready);
    void Positions(CExchangeDevice& device) const;
    int Conductors() const;
    int Calibre() const;
    bool JtStepOption(const wchar_t* option, CDev& element) const;

    CRun& m_run;
    int m_nRange = rangeOther;
    CExchangePiece m_piece;
    bool m_bPiece = false;
    std::vector<std::pair<int, int>> m_queued;
};
