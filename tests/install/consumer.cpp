// Built against the installed package: converts the GBK bytes of a Chinese
// character and checks that UTF-8 bytes come back.
#include "CVNCommonTools/StringHelper.h"

#include <cstdio>
#include <string>

int main() {
    const std::string gbk = "\xD6\xD0";  // a Chinese character in GBK
    const std::string utf8 = CorvaneSpace::StringHelper::GBKToUTF8(gbk);
    if (utf8 != "\xE4\xB8\xAD") {
        std::fprintf(stderr, "unexpected conversion result (%zu bytes)\n", utf8.size());
        return 1;
    }
    std::puts("consumer: GBKToUTF8 gave UTF-8 bytes");
    return 0;
}
