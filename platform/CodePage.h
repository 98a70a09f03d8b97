#ifndef PLATFORM_CODEPAGE_H
#define PLATFORM_CODEPAGE_H

#include <cstddef>
#include <string>

namespace CorvaneSpace {
namespace platform {

// Conversions between GBK (code page 936, the library's own texts) and UTF-8.
// They never stop early: every byte or sequence that cannot be converted
// becomes one "?" and the conversion goes on. GB18030 is never used, since it
// could make a text longer than its in-place forms allow.
std::string gbkToUtf8(const char* data, std::size_t length);
std::string utf8ToGbk(const char* data, std::size_t length);

}  // namespace platform
}  // namespace CorvaneSpace

#endif
