#pragma once
// The last frames a window benchmark draws, saved as PNG pictures for a
// person to look at: into a new temporary folder named after the benchmark,
// made at the first picture, so that timing runs write nothing into the
// build folder.

#include "platform/framework/CBitmap.h"
#include "platform/wx/WxImageConvert.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class CBenchPictures {
public:
    // `name` goes into the folder's name ("quillmar-NAME-XXXXXX").
    explicit CBenchPictures(std::string name) : m_strName(std::move(name)) {}

    void Save(const CBitmap& picture, const std::string& file)
    {
        const std::filesystem::path& folder = Folder();
        if (folder.empty() || !qlm::ToWxImage(picture.GetImage()).SaveFile((folder / file).string(), wxBITMAP_TYPE_PNG))
            std::fprintf(stderr, "The picture %s could not be written into a temporary folder\n", file.c_str());
    }

private:
    // Empty when no folder can be made.
    const std::filesystem::path& Folder()
    {
        if (!m_folder) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / ("quillmar-" + m_strName + "-XXXXXX")).string();
            m_folder = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
            if (!m_folder->empty())
                std::fprintf(stderr, "The last frames are saved in %s\n", pattern.c_str());
        }
        return *m_folder;
    }

    std::string m_strName;
    std::optional<std::filesystem::path> m_folder;
};
