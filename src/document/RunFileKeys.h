#pragma once
// The range key written before each run in the ".run" file, and the run a
// key makes when the file is read. The file key "JSCnew" stands for the
// catalogue code "JSC", and the file key "JSC" for the code "Jsc".

#include <memory>
#include <string>
#include <string_view>

class CPavinDoc;
class CRun;

// The file key of a run's catalogue code.
std::wstring FileKeyOfCatalog(std::wstring_view catalog);
// A new run, without document, for a file key: the run of a known range
// with its catalogue code, a plain run for any other key.
std::unique_ptr<CRun> CreateRunForFileKey(std::wstring_view key);
// A new run of a catalogue code for a document (or none): the range class
// of a known code, a plain run keeping the code for any other.
std::unique_ptr<CRun> CreateRunForCatalog(std::wstring_view catalog, CPavinDoc* document);
