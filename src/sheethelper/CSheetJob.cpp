/*
 * Runs one command of the sheet program: it writes a template, or reads a values file and saves,
 * prints or does both with the resulting workbook. Run checks the arguments first, then reads and
 * parses the values, and lets SaveWorkbook write only after that, so damaged input leaves an
 * existing workbook untouched. Saving goes through a temporary file and a rename, for the user's
 * target as for the one in the scratch folder. The helpers report failure as a text, empty for
 * success, which Run turns into a message and an exit code.
 */
#include "sheethelper/CSheetJob.h"

#include "platform/base/Utf16.h"
#include "sheethelper/CScratchFolder.h"
#include "sheethelper/CValuesReader.h"
#include "sheethelper/CWorkbookPrinter.h"
#include "sheethelper/CWorkbookWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace qlm::sheets {

namespace {

constexpr std::uintmax_t kMaxValuesBytes = 64u << 20; // far above any export

std::optional<std::string> ReadBytes(const std::string& path)
{
    std::error_code error;
    // The size is checked before reading, so an oversized file is refused without being loaded.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxValuesBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool StartsAsValuesFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char mark[2] = {};
    // FF FE is the byte order mark of UTF-16LE. A file that is missing or shorter than two bytes
    // fails the read and counts as no values file.
    return in.read(mark, 2) && mark[0] == '\xFF' && mark[1] == '\xFE';
}

// The file's name without its folder (either separator).
std::wstring FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return FromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The mode a new workbook gets: an old one's, else what the umask leaves.
mode_t WorkbookMode(const std::string& target)
{
    struct stat old {};
    // The mask keeps the permission bits and drops the file type that stat returns with them.
    if (::stat(target.c_str(), &old) == 0)
        return old.st_mode & 07777;
    // The umask can be read only by setting it, so it is 0 for the whole process until the next
    // line restores it. A umask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string Absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When the path cannot be resolved it is used as given. The normalising works on the text
    // alone and does not follow links.
    return error ? path : absolute.lexically_normal().string();
}

void Usage(std::ostream& messages)
{
    messages << "usage: quillmar-sheets TEMPLATE VALUES MACRO MODE [OUTPUT]\n"
                "         mode 12 saves the workbook as OUTPUT, 22 saves and prints it, 18 prints it\n"
                "       quillmar-sheets --template OUTPUT PURPOSE\n";
}

} // namespace

// Writes the workbook beside the target and renames it over the target, so an old workbook stays
// whole until the new one is complete. Gives an empty text on success.
std::string CSheetJob::SaveWorkbook(const SheetValues& values, const std::string& target,
                                    const std::wstring& templateName)
{
    const std::filesystem::path path(target);
    // The temporary file must be in the target's folder, because a rename cannot cross file
    // systems. "/a/b.xlsx" gives "/a/.b.xlsx." and six characters that mkstemp fills in.
    std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    // The file is created readable and writable by its owner alone, hence the change of mode
    // below. The descriptor is closed before the writer gets the file by its name.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return "no file can be written beside " + target + ": " + std::strerror(errno);
    ::fchmod(fd, WorkbookMode(target));
    ::close(fd);
    std::string error = CWorkbookWriter::Write(values, temporary, templateName);
    if (error.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
        error = "the workbook could not replace " + target + ": " + std::strerror(errno);
    // Covers a failed write and a failed rename alike, so no temporary file stays behind.
    if (!error.empty())
        std::remove(temporary.c_str());
    return error;
}

int CSheetJob::Run(const std::vector<std::string>& arguments, std::ostream& messages)
{
    // The list starts after the program's name, so the option is its first entry.
    if (arguments.size() == 3 && arguments[0] == "--template") {
        const std::string error = CWorkbookWriter::WriteTemplate(arguments[1], FromUtf8(arguments[2]));
        if (!error.empty())
            messages << "quillmar-sheets: " << arguments[1] << ": " << error << "\n";
        return error.empty() ? kDone : kNotWritten;
    }
    if (arguments.size() < 4 || arguments.size() > 5) {
        Usage(messages);
        return kUsage;
    }
    // These two are copies because they may be exchanged below.
    std::string templatePath = arguments[0];
    std::string valuesPath = arguments[1];
    const std::string& mode = arguments[3];
    const std::string output = arguments.size() == 5 ? arguments[4] : std::string();
    // Mode 22 sets both flags, 12 and 18 one each.
    const bool save = mode == "12" || mode == "22";
    const bool print = mode == "18" || mode == "22";
    if (!save && !print) {
        messages << "quillmar-sheets: unknown mode \"" << mode << "\"\n";
        Usage(messages);
        return kUsage;
    }
    if (save && output.empty()) {
        messages << "quillmar-sheets: mode " << mode << " saves a workbook: its name is missing\n";
        return kUsage;
    }
    // Some callers name the values file first: the values file is the one
    // that starts as UTF-16LE text.
    if (!StartsAsValuesFile(valuesPath) && StartsAsValuesFile(templatePath))
        std::swap(templatePath, valuesPath);

    // Printing alone is pointless without the means to print, so this is asked before any reading.
    // Mode 22 skips the question and still saves its workbook.
    if (!save) {
        if (const std::string missing = CWorkbookPrinter::Missing(); !missing.empty()) {
            messages << "quillmar-sheets: nothing printed: " << missing << "\n";
            return kNotPrinted;
        }
    }
    const std::optional<std::string> bytes = ReadBytes(valuesPath);
    if (!bytes) {
        messages << "quillmar-sheets: the values file " << valuesPath << " cannot be read (missing, unreadable or above 64 MB)\n";
        return kRefused;
    }
    SheetValues values;
    try {
        values = CValuesReader::Read(*bytes);
    } catch (const CValuesError& error) {
        messages << "quillmar-sheets: the values file " << valuesPath << " is damaged, no workbook written: "
                 << error.what() << "\n";
        return kRefused;
    }

    // Taken after the possible exchange above, so it names the template whichever way round the
    // caller gave the files.
    const std::wstring templateName = FileName(templatePath);
    if (save) {
        const std::string workbook = Absolute(output);
        if (const std::string error = SaveWorkbook(values, workbook, templateName); !error.empty()) {
            messages << "quillmar-sheets: " << error << "\n";
            return kNotWritten;
        }
        if (!print)
            return kDone;
        // The workbook stays on disk when printing fails; the exit code tells of the failed
        // printing and the message of the saved file.
        if (const std::string error = CWorkbookPrinter::Print(workbook); !error.empty()) {
            messages << "quillmar-sheets: the workbook " << workbook << " is saved but not printed: " << error
                     << "\n";
            return kNotPrinted;
        }
        return kDone;
    }
    // Printing alone: the workbook lives in a folder of its own until it is
    // printed.
    CScratchFolder folder;
    // From here each return runs the folder's destructor, which removes the workbook too, so the
    // file is gone once Run has returned.
    if (folder.Path().empty()) {
        messages << "quillmar-sheets: nothing printed: no temporary folder can be made\n";
        return kNotWritten;
    }
    const std::string workbook = folder.Path() + "/Quillmar.xlsx";
    if (const std::string error = SaveWorkbook(values, workbook, templateName); !error.empty()) {
        messages << "quillmar-sheets: " << error << "\n";
        return kNotWritten;
    }
    if (const std::string error = CWorkbookPrinter::Print(workbook); !error.empty()) {
        messages << "quillmar-sheets: nothing printed: " << error << "\n";
        return kNotPrinted;
    }
    return kDone;
}

} // namespace qlm::sheets
