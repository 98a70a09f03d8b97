#ifndef CVNCOMMONTOOLS_RESULTMSG_H
#define CVNCOMMONTOOLS_RESULTMSG_H

#include <string>

namespace CorvaneSpace {

// The outcome of an operation: code 0 is success, 1 a refusal or failure of
// this library, any other value comes unchanged from the connection library.
// msg carries a message for a person or data (such as new row IDs, each
// followed by ";"). A record nobody touched reads as success.
struct ResultMsg {
    int code = 0;
    std::string msg;
};

}  // namespace CorvaneSpace

#endif
