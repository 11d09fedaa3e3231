#pragma once
// New design documents made from a model design file: the new document
// takes the model's unit system, "Name", "Comment" and bill-of-materials
// grid layouts, and starts unmodified. The model file is by default
// "model.run" in the program's folder; the model dialog may choose another.

#include <functional>
#include <optional>
#include <string>

class CPavinDoc;
class CWinApp;

// The model file beside the program: programFolder + "model.run" when that
// file exists, else empty.
std::wstring DefaultModelPath(const std::wstring& programFolder);

// Asks the user for a model file; nothing when the user cancelled.
using ModelChooser = std::function<std::optional<std::wstring>()>;

// Closes the property window unless it is pinned, takes the model path (from
// chooseModel when given, else DefaultModelPath), makes a new document with
// the application's first document template and, with a model, opens the
// model through the application's OpenDocumentFile and copies its settings.
// A model that opened as a document of its own is closed again and leaves
// the recent-file list; one that was open already stays, and the new
// document's frame is made active again. The new document ends unmodified.
// Returns it; null when none could be made. Without a model, or with one that
// does not open, the new document keeps its own defaults.
CPavinDoc* NewDocumentFromModel(CWinApp& app, const std::wstring& programFolder,
                                const ModelChooser& chooseModel = nullptr);
