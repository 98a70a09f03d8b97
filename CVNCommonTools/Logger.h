#ifndef CVNCOMMONTOOLS_LOGGER_H
#define CVNCOMMONTOOLS_LOGGER_H

// Internal to the library: neither installed nor exported. It keeps
// easylogging++ out of every header, so only Logger.cpp sees it.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

// Levels of the process log; any other value logs nothing.
enum LogLevel : int {
    Info = 0,
    Debug = 1,
    Error = 2
};

// The process-wide log: one instance, made on first use, writing through the
// easylogging++ logger "default". Its configuration is applied once, when the
// instance is made: "CVlog.conf" from the working folder when that file exists
// (for all loggers), otherwise the built-in one (for "default" alone), which
// writes "log/YYYYMMDD.log" with the date of that first use.
//
// Messages longer than 1023 bytes are cut, never inside a GBK character.
// Not thread-safe, like the rest of the library.
class Logger {
public:
    static std::shared_ptr<Logger> getInstance();

    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // printf-style message. Only a string literal binds here; a text built at
    // run time (a pointer, a char buffer or a std::string) goes to a text form
    // below, so percent signs from data can never be read as conversions.
    template <std::size_t N, typename... Values>
    void log(LogLevel level, const char (&format)[N], Values... values) {
        static_assert((std::is_scalar<Values>::value && ...),
                      "only numbers and pointers can be passed through a printf format");
        logFormatted(level, format, values...);
    }

    // A character buffer filled at run time binds better here than above: it
    // is text, up to its first zero byte, never a format.
    template <std::size_t N, typename... Values>
    void log(LogLevel level, char (&text)[N], Values...) {
        static_assert(sizeof...(Values) == 0, "a text built at run time is no printf format");
        std::size_t length = 0;
        while (length < N && text[length] != '\0') {
            ++length;
        }
        log(level, std::string(text, length));
    }

    // The text itself is the message: no format is applied.
    void log(LogLevel level, std::string text);

private:
    Logger();

    void logFormatted(LogLevel level, const char* format, ...);
};

#endif
