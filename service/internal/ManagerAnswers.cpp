/*
 * Builds the ready-made answers; noSession sets only the message and leaves the code as a new
 * ResultMsg has it.
 */
#include "service/internal/ManagerAnswers.h"

namespace CorvaneSpace {
namespace answers {

ResultMsg noSession() {
    ResultMsg result;
    result.msg = "_pSession = NULL !";
    return result;
}

ResultMsg refused(const std::string& message) {
    ResultMsg result;
    result.code = 1;
    result.msg = message;
    return result;
}

}  // namespace answers
}  // namespace CorvaneSpace
