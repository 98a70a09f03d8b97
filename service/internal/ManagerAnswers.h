#ifndef SERVICE_INTERNAL_MANAGERANSWERS_H
#define SERVICE_INTERNAL_MANAGERANSWERS_H

#include "CVNCommonTools/ResultMsg.h"

#include <string>

namespace CorvaneSpace {
namespace answers {

// The answers the managers give before they touch a database.

// A manager without a session: code 0 and "_pSession = NULL !".
ResultMsg noSession();

// Input or a state the operation will not work with: code 1 and message.
ResultMsg refused(const std::string& message);

}  // namespace answers
}  // namespace CorvaneSpace

#endif
