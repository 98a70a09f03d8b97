#include "CVNCommonTools/ResultMsg.h"

#include <iostream>

int main() {
    CorvaneSpace::ResultMsg result;
    std::cout << "result code " << result.code << std::endl;
    return result.code;
}
