#ifndef PLATFORM_GUID_H
#define PLATFORM_GUID_H

#include <cstdint>

namespace CorvaneSpace {
namespace platform {

// A GUID in its four fields.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};

// A new random (version 4) GUID from the kernel's random source. Returns
// false, leaving out unchanged, when no random bytes could be had.
bool createGuid(Guid& out);

}  // namespace platform
}  // namespace CorvaneSpace

#endif
