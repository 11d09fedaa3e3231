#pragma once
// The element record of the ".run" file. Each element writes its children
// inside its own record, port by port, so a run's placed elements form one
// depth-first nesting from the start element. Reading and writing walk that
// nesting with an explicit stack, so a tree of any depth costs no native
// stack: a long chain nests as deep as it has elements.

class CArchive;
class CDev;
struct CRangeModelTraits;

class CDevRecord {
public:
    // Writes the element and its subtree; throws CArchiveException::badIndex
    // when the subtree's links go round.
    static void Write(CArchive& ar, CDev& root);
    // Reads the element and its subtree into `root`, a new element whose run
    // is set (and, for a child, whose parent link is set). Every child read
    // is appended to the run's element list after its own subtree.
    static void Read(CArchive& ar, CDev& root);

private:
    static void WriteHead(CArchive& ar, CDev& dev);
    static void WriteTail(CArchive& ar, CDev& dev);
    static void ReadHead(CArchive& ar, CDev& dev, const CRangeModelTraits& traits);
    static void ReadTail(CArchive& ar, CDev& dev);
    // Renumbers what older records wrote differently in the run's range.
    static void ApplyLegacyFixes(CDev& dev, const CRangeModelTraits& traits);
};
