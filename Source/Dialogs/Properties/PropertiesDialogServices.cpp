/*
 * Keeps one program-wide set of services, which the setter replaces as a whole and the getter
 * lends out by reference.
 */
#include "Dialogs/Properties/PropertiesDialogServices.h"

#include <utility>

namespace ov {

namespace {

// Built on the first call, so it is ready however early it is used.
SPropertiesDialogServices& Services()
{
    static SPropertiesDialogServices services;
    return services;
}

} // namespace

void SetPropertiesDialogServices(SPropertiesDialogServices services)
{
    Services() = std::move(services);
}

const SPropertiesDialogServices& GetPropertiesDialogServices()
{
    return Services();
}

} // namespace ov
