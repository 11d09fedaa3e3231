#pragma once
// Brings the automatic labels of a document up to date before a paint: the
// title block, each run's bill of materials, information block and busbar
// section, and each element's branch dimension, element dimension, position
// marks and note. A label no longer wanted leaves the document's list; of
// several labels in a slot that admits one, the one met first walking from
// the end of the list stays; new labels go to the end of the list.
//
// The refresh touches automatic labels only and never marks the document
// modified: it derives them from the document, so a second refresh without
// a change leaves the list as it was. The list is changed once, in Finish:
// the labels to delete go, the new ones are appended in creation order.

#include "document/CLabelEx.h"
#include "view/LabelTexts.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CDev;
class CPavinDoc;
class CRun;

class CLabelRefresh {
public:
    explicit CLabelRefresh(CPavinDoc& doc);

    // The title block (one, made at the bottom-right corner when the list
    // has none) and its text.
    void TitleBlock();
    // The labels of the run's elements in path order, then of its tap-off
    // units, then (when the run has a catalogue) its own labels.
    void Run(CRun& run);
    // The labels of kinds 0 to 2 and the note of one element.
    void Element(CDev& element);
    // Applies the changes to the document's list.
    void Finish();

private:
    struct RunFacts {
        bool calculated = false;
        bool anyVariant = false;  // a placed element of type 11 or less has a variant
        bool anySpecial78 = false; // a placed type-8 element of subtype 7 or 8
    };

    std::vector<CLabel*>& Bucket(const void* owner);
    void Drop(CLabel* label);
    CLabel& Add(std::unique_ptr<CLabel> label, const void* owner);
    RunFacts FactsOf(const CRun& run) const;

    void RunOwnLabels(CRun& run);
    void Branch(CDev& element, CLabel* label);
    void Dimension(CDev& element, CLabel* label, const RunFacts& facts);
    void Note(CDev& element, CLabel* label, const RunFacts& facts);
    bool NoteWanted(const CDev& element, const RunFacts& facts) const;

    CPavinDoc& m_doc;
    label_texts::CLengthFormat m_length;
    std::array<std::uint32_t, CLabel::kKindCount> m_flags{};
    bool m_bSupports = false;
    // Each owner's labels in the order met walking from the end of the list.
    std::unordered_map<const void*, std::vector<CLabel*>> m_byOwner;
    std::vector<CLabel*> m_titleBlocks;
    std::unordered_set<const CLabel*> m_dropped;
    std::vector<std::unique_ptr<CLabel>> m_added;
    // Section labels in the order their runs were refreshed: each gives its
    // offsets to the sections of the runs of the same catalogue and rating.
    std::vector<CLabel*> m_sections;
    std::unordered_map<const CRun*, RunFacts> m_facts;
};

// Every other section label of a run with the same "Catalog" and "Calibre"
// takes this section's offsets.
void AlignSections(CPavinDoc& doc, const CLabel& section);

// The scene drawing's (CSceneDrawing) refresh of every run's labels (from the
// last run to the first; only the current run's in the single-run display).
void UpdateLabelTexts(CPavinDoc& doc);
// The labels of one run, or of one element, alone.
void UpdateRunLabels(CRun& run);
void UpdatePositionLabels(CDev& element);
