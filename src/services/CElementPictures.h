#pragma once
// The element pictures, loaded once at start in a fixed order and found by
// name.

#include "services/CImage.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class CResourceRegistry;

class CElementPictures {
public:
    // The names of the pictures, in loading order.
    static const std::array<const wchar_t*, 45>& Names();

    // Loads every picture of Names() (one without a bitmap when its
    // resource is missing).
    void Load(const CResourceRegistry& resources);
    void Add(std::unique_ptr<CImage> image) { m_arrImages.push_back(std::move(image)); }
    // Deletes every picture.
    void Clear() { m_arrImages.clear(); }

    // The picture of that name (letter case counts), looked for from the
    // last to the first; none when there is no such picture.
    const CImage* FindImage(std::wstring_view name) const;

    const std::vector<std::unique_ptr<CImage>>& Images() const { return m_arrImages; }

private:
    std::vector<std::unique_ptr<CImage>> m_arrImages;
};
