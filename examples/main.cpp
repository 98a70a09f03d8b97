// A walk through the library for an application developer. Run it in an
// empty folder: the library writes its files relative to the working folder.
#include "CVNCommonTools/StringHelper.h"

#include <iostream>
#include <string>

using CorvaneSpace::StringHelper;

namespace {

void textUtilities() {
    std::cout << "== text utilities" << std::endl;
    // The library keeps its own texts in GBK; values reach SQLite as UTF-8.
    const std::string gbk = "数据模型";
    std::cout << "GBK bytes:   ";
    StringHelper::StringToHex(gbk);
    std::cout << "UTF-8 bytes: ";
    StringHelper::StringToHex(StringHelper::GBKToUTF8(gbk));

    std::string value = "it's";
    StringHelper::string_replace(value, "'", "''");
    std::cout << "quoted for SQL: '" << value << "'" << std::endl;

    std::string padded = "  T_M_EntityModel  ";
    StringHelper::TrimSpace(padded);
    std::cout << "trimmed: [" << padded << "], upper: " << StringHelper::strToUpper(padded) << std::endl;
    std::cout << "new row id from \"7;\": " << StringHelper::string2int(StringHelper::splitString("7;", ";")[0])
              << std::endl;
    std::cout << "one third: " << StringHelper::doubleTostring(1.0 / 3.0) << std::endl;
}

void timeUtilities() {
    std::cout << "== time, date and GUID texts" << std::endl;
    std::cout << "now:          " << StringHelper::currTimeStr(0) << std::endl;
    std::cout << "with ms:      " << StringHelper::currTimeStr(7) << std::endl;
    std::cout << "two days ago: " << StringHelper::dateTo(-2) << std::endl;
    StringHelper::createGUID();
}

}  // namespace

int main() {
    textUtilities();
    timeUtilities();
    return 0;
}
