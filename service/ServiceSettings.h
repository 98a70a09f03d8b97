#ifndef SERVICE_SERVICESETTINGS_H
#define SERVICE_SERVICESETTINGS_H

#include <string>

namespace CorvaneSpace {

// The settings of a CVNService.
struct ServiceSettings {
    // The metadata library: opened by instance data managers for their
    // metadata cache and for upgrades.
    std::string metaModelPath = "./CVNConfig.cvn";
};

}  // namespace CorvaneSpace

#endif
