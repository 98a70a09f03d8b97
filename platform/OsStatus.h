#ifndef PLATFORM_OSSTATUS_H
#define PLATFORM_OSSTATUS_H

#include <cerrno>
#include <string>
#include <utility>

namespace CorvaneSpace {
namespace platform {

// The outcome of a call into the operating system. A failure names what was
// tried on which path and why ("open log/a.log: No such file or directory"),
// so that nothing above this layer ever needs errno.
class OsStatus {
public:
    OsStatus() = default;  // success

    static OsStatus failure(std::string message) { return OsStatus(std::move(message)); }
    // "<operation> <path>: <strerror(error)>".
    static OsStatus fromErrno(const char* operation, const std::string& path, int error);

    bool ok() const { return !failed_; }
    const std::string& message() const { return message_; }

private:
    explicit OsStatus(std::string message) : failed_(true), message_(std::move(message)) {}

    bool failed_ = false;
    std::string message_;
};

// Repeats a system call that failed with EINTR; returns its last result.
// call() must return -1 (or another negative value) on failure with errno set.
template <typename Call>
auto retryOnInterrupt(Call call) -> decltype(call()) {
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace platform
}  // namespace CorvaneSpace

#endif
