#include "platform/resources/CResourceRegistry.h"

CResourceRegistry& CResourceRegistry::Program()
{
    static CResourceRegistry registry;
    return registry;
}
