#pragma once
// The program's resource images, found by type and by name or id, handed out
// writable so that they can be rewritten in place (the language system puts
// its texts into the menus, dialogs and string table at start-up), and read
// back as templates by everything that builds menus, dialogs and texts.
//
// One lock guards the images: hold Mutex() while working on an image got
// from FindImage; the Load and Copy operations take it themselves. It is
// recursive, so those operations may be called while holding it.

#include "platform/resources/CAcceleratorTable.h"
#include "platform/resources/CDialogTemplate.h"
#include "platform/resources/CMenuTemplate.h"
#include "platform/resources/CNameOrOrdinal.h"
#include "platform/resources/CToolBarTemplate.h"
#include "platform/resources/TemplateStyles.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CResourceRegistry {
public:
    CResourceRegistry() = default;
    CResourceRegistry(const CResourceRegistry&) = delete;
    CResourceRegistry& operator=(const CResourceRegistry&) = delete;

    // The program's own resources, compiled from its resource script.
    static CResourceRegistry& Program();

    // Adds an image, replacing one of the same type and name. Names compare
    // without regard to letter case.
    void Add(ResourceType type, const CNameOrOrdinal& name, std::vector<std::uint8_t> image);

    // The names of one type: texts in alphabetical order first, then ordinals
    // in ascending order.
    std::vector<CNameOrOrdinal> EnumNames(ResourceType type) const;
    bool Contains(ResourceType type, const CNameOrOrdinal& name) const;

    // The image itself, writable in place (its size cannot change); empty when
    // missing. Hold Mutex() while using it.
    std::span<std::uint8_t> FindImage(ResourceType type, const CNameOrOrdinal& name);
    // A copy taken under the lock; nothing when missing.
    std::optional<std::vector<std::uint8_t>> CopyImage(ResourceType type, const CNameOrOrdinal& name) const;

    // The templates, read under the lock. Nothing when missing or damaged.
    std::optional<CDialogTemplate> LoadDialog(const CNameOrOrdinal& name) const;
    std::optional<CMenuTemplate> LoadMenu(const CNameOrOrdinal& name) const;
    std::optional<CAcceleratorTable> LoadAccelerators(const CNameOrOrdinal& name) const;
    std::optional<CToolBarTemplate> LoadToolBar(const CNameOrOrdinal& name) const;
    // String `id` of the string table; nothing when it is missing or empty,
    // as the system's string loader.
    std::optional<std::wstring> LoadString(std::uint16_t id) const;

    std::recursive_mutex& Mutex() const { return m_mutex; }

private:
    struct Key {
        std::uint16_t type = 0;
        bool isOrdinal = false;
        std::uint16_t ordinal = 0;
        std::wstring text; // upper case
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    static Key MakeKey(ResourceType type, const CNameOrOrdinal& name);

    mutable std::recursive_mutex m_mutex;
    std::map<Key, std::vector<std::uint8_t>> m_images;
};
