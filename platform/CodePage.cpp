#include "platform/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace CorvaneSpace {
namespace platform {
namespace {

// Length of the input that one unconvertible character occupies, so that it
// becomes exactly one "?".
using SkipFn = std::size_t (*)(const unsigned char* p, std::size_t left);

std::size_t gbkCharLength(const unsigned char* p, std::size_t left) {
    if (left >= 2 && p[0] >= 0x81 && p[0] <= 0xFE && p[1] >= 0x40 && p[1] <= 0xFE && p[1] != 0x7F) {
        return 2;
    }
    return 1;
}

std::size_t utf8CharLength(const unsigned char* p, std::size_t left) {
    std::size_t length = 1;
    if (p[0] >= 0xC2 && p[0] <= 0xDF) {
        length = 2;
    } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        length = 3;
    } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        length = 4;
    }
    if (length > left) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 1;  // malformed: drop only the lead byte
        }
    }
    return length;
}

// RAII holder of one iconv conversion descriptor.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

std::string convert(Converter& converter, SkipFn skip, const char* data, std::size_t length) {
    std::string out;
    if (data == nullptr || length == 0) {
        return out;
    }
    if (!converter.ok()) {
        // No converter: keep ASCII, mark everything else as unconvertible.
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned char c = static_cast<unsigned char>(data[i]);
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        return out;
    }

    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);  // start from the initial state
    char* in = const_cast<char*>(data);
    std::size_t inLeft = length;
    char chunk[4096];
    while (inLeft > 0) {
        char* dst = chunk;
        std::size_t dstLeft = sizeof chunk;
        const std::size_t rc = iconv(converter.get(), &in, &inLeft, &dst, &dstLeft);
        out.append(chunk, sizeof chunk - dstLeft);
        if (rc != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;  // chunk full: go on with a fresh one
        }
        // EILSEQ (invalid or unrepresentable) or EINVAL (cut at the end).
        const std::size_t n = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
        out.push_back('?');
        in += n;
        inLeft -= n;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);  // reset shift state
    }
    return out;
}

}  // namespace

// Opening a descriptor costs more than converting a short text, so each
// thread keeps one per direction.
std::string gbkToUtf8(const char* data, std::size_t length) {
    thread_local Converter converter("UTF-8", "GBK");
    return convert(converter, gbkCharLength, data, length);
}

std::string utf8ToGbk(const char* data, std::size_t length) {
    thread_local Converter converter("GBK", "UTF-8");
    return convert(converter, utf8CharLength, data, length);
}

}  // namespace platform
}  // namespace CorvaneSpace
