#include "CVNCommonTools/Logger.h"

#include "platform/PathStatus.h"

#include <easylogging++.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

// easylogging++'s process-wide storage, set up once while the library loads.
// It registers easylogging++'s own loggers, which open "reportlog.log" in the
// working folder at that moment.
INITIALIZE_EASYLOGGINGPP

namespace {

// Room for a message and its terminating zero.
constexpr std::size_t kMessageBufferSize = 1024;
constexpr std::size_t kMaxMessageBytes = kMessageBufferSize - 1;

constexpr const char* kConfigurationFile = "CVlog.conf";
constexpr const char* kDefaultLoggerId = "default";

// Declared after the storage above, so it is released before the storage.
std::shared_ptr<Logger> instanceHolder;

bool isGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length of the longest prefix of at most maxBytes bytes that does not end
// between the two bytes of a GBK character.
std::size_t gbkPrefixLength(const char* text, std::size_t length, std::size_t maxBytes) {
    if (length <= maxBytes) {
        return length;
    }
    std::size_t i = 0;
    while (i < maxBytes) {
        std::size_t width = isGbkLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + width > maxBytes) {
            break;
        }
        i += width;
    }
    return i;
}

void applyBuiltInConfiguration() {
    el::Configurations conf;
    conf.setToDefault();
    conf.setGlobally(el::ConfigurationType::Format, "%datetime{%Y-%M-%d%  %H:%m:%s,%g}[%level] %msg");
    conf.setGlobally(el::ConfigurationType::Enabled, "true");
    conf.setGlobally(el::ConfigurationType::ToFile, "true");
    conf.setGlobally(el::ConfigurationType::ToStandardOutput, "false");
    // Native form of "log\%datetime{%Y%M%d}.log".
    conf.setGlobally(el::ConfigurationType::Filename, "log/%datetime{%Y%M%d}.log");
    conf.setGlobally(el::ConfigurationType::SubsecondPrecision, "3");
    conf.setGlobally(el::ConfigurationType::LogFlushThreshold, "0");
    conf.setGlobally(el::ConfigurationType::PerformanceTracking, "false");
    conf.set(el::Level::Debug, el::ConfigurationType::Enabled, "true");
    conf.set(el::Level::Error, el::ConfigurationType::Enabled, "true");
    conf.set(el::Level::Info, el::ConfigurationType::Enabled, "true");
    el::Loggers::reconfigureLogger(kDefaultLoggerId, conf);
}

void applyFileConfiguration() {
    el::Configurations conf(kConfigurationFile, true, nullptr);
    el::Loggers::reconfigureAllLoggers(conf);
}

// Writes one message; a level outside the three writes nothing.
void writeMessage(LogLevel level, const char* text, std::size_t length) {
    el::Level target;
    switch (level) {
    case Info:
        target = el::Level::Info;
        break;
    case Debug:
        target = el::Level::Debug;
        break;
    case Error:
        target = el::Level::Error;
        break;
    default:
        return;
    }
    el::Logger* logger = el::Loggers::getLogger(kDefaultLoggerId, true);
    if (logger == nullptr) {
        return;
    }
    el::base::Writer(target, __FILE__, __LINE__, ELPP_FUNC).construct(logger)
        << std::string(text, gbkPrefixLength(text, length, kMaxMessageBytes));
}

}  // namespace

std::shared_ptr<Logger> Logger::getInstance() {
    if (!instanceHolder) {
        instanceHolder.reset(new Logger());
    }
    return instanceHolder;
}

Logger::Logger() {
    // Existence alone decides; what easylogging++ makes of the file is its own affair.
    if (CorvaneSpace::platform::pathKind(kConfigurationFile) != CorvaneSpace::platform::PathKind::Missing) {
        applyFileConfiguration();
    } else {
        applyBuiltInConfiguration();
    }
}

Logger::~Logger() = default;

void Logger::log(LogLevel level, std::string text) {
    // The message is a C text: it ends at the first zero byte.
    writeMessage(level, text.c_str(), std::strlen(text.c_str()));
}

void Logger::logFormatted(LogLevel level, const char* format, ...) {
    std::vector<char> buffer(kMessageBufferSize, '\0');
    va_list values;
    va_start(values, format);
    int needed = std::vsnprintf(buffer.data(), buffer.size(), format, values);
    va_end(values);
    if (needed < 0) {
        // An encoding error leaves no reliable text.
        buffer[0] = '\0';
    }
    std::size_t length = std::strlen(buffer.data());
    if (needed > static_cast<int>(kMaxMessageBytes) && length == kMaxMessageBytes) {
        // vsnprintf cut the text at the end of the buffer: step back to a
        // character boundary as for a long text.
        length = gbkPrefixLength(buffer.data(), static_cast<std::size_t>(needed), kMaxMessageBytes);
    }
    writeMessage(level, buffer.data(), length);
}
