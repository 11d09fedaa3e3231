/*
 * Fills the shared registry from the compiled table once, on first use, even when several threads
 * ask together.
 */
#include "platform/resources/CResourceRegistry.h"
#include "platform/resources/ProgramResourceTable.h"

#include <mutex>

CResourceRegistry& CResourceRegistry::Program()
{
    static CResourceRegistry program;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        for (const CProgramResource& r : ProgramResourceTable()) {
            // An entry with a null image is left out of the registry.
            if (!r.image)
                continue;
            CNameOrOrdinal name = r.name ? CNameOrOrdinal(r.name) : CNameOrOrdinal(r.ordinal);
            program.Add(r.type, name, std::vector<std::uint8_t>(r.image, r.image + r.size));
        }
    });
    return program;
}
