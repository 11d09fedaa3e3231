/*
 * Supplies the program-wide resources and language object as defaults that a host may override.
 */
#include "services/CLanguageHost.h"

#include "services/CLanguageUi.h"
#include "platform/resources/CResourceRegistry.h"

CResourceRegistry& CLanguageHost::Resources()
{
    return CResourceRegistry::Program();
}

CLanguageUi& CLanguageHost::LanguageUi()
{
    return theLanguageUi;
}
