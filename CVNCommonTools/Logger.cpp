#include "CVNCommonTools/Logger.h"

#include "platform/PathStatus.h"

#include <easylogging++.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <streambuf>
#include <vector>

namespace {

// easylogging++ flushes its file stream after every line (the flush threshold
// 0) and then asks the stream for its position, to see whether the file must
// be rolled by size. std::filebuf answers that question with an lseek, a
// system call of its own for every line. This buffer goes between a log
// file's stream and the stream's own std::filebuf, which is unbuffered: each
// line that easylogging++ writes (one sputn) goes to the file in one write,
// and the position is counted here instead of asked of the system.
//
// A line that cannot be written (a full disk) is lost, and only that line:
// the unbuffered filebuf keeps nothing of it to be written again later, and
// when part of it reached the file the next line starts with a line end of
// its own, so it is never joined to that part. The stream's error state is
// cleared before the next line (see writeMessage).
//
// It is put only on streams whose file is never rolled by size: the rolling
// truncates the file behind the stream's back, which a count cannot follow.
class CountingLogFileBuffer : public std::streambuf {
public:
    // file: the stream's own filebuf, open for appending and unbuffered;
    // position: where its writes land now (the file's size).
    CountingLogFileBuffer(std::streambuf* file, pos_type position) : file_(file), position_(position) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char_type one = traits_type::to_char_type(c);
        return put(&one, 1) == 1 ? c : traits_type::eof();
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        if (endsInsideALine_ && put("\n", 1) != 1) {
            return 0;
        }
        return put(text, count);
    }

    int sync() override { return file_->pubsync(); }

    pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override {
        if (offset == 0 && way == std::ios_base::cur) {
            return position_;
        }
        // A real move is the file's affair; the count follows it.
        return position_ = file_->pubseekoff(offset, way, which);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        return position_ = file_->pubseekpos(position, which);
    }

private:
    // Hands bytes to the file; what it took is in the file.
    std::streamsize put(const char* bytes, std::streamsize count) {
        const std::streamsize written = file_->sputn(bytes, count);
        if (written > 0) {
            position_ += written;
            endsInsideALine_ = bytes[written - 1] != '\n';
        }
        return written;
    }

    std::streambuf* file_;
    pos_type position_;
    // The file's last byte is not a line end: a line was cut short.
    bool endsInsideALine_ = false;
};

// The buffers put on easylogging++'s file streams. Defined before the storage
// below, so they outlive it and every stream that it destroys.
std::vector<std::unique_ptr<CountingLogFileBuffer>> logFileBuffers;

}  // namespace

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

// Whether some level of the logger writes to stream and rolls its file by
// size (levels may share one file and still differ in this).
bool rolledBySize(el::base::TypedConfigurations* conf, const el::base::type::fstream_t* stream) {
    for (el::Level level : {el::Level::Global, el::Level::Trace, el::Level::Debug, el::Level::Fatal, el::Level::Error,
                            el::Level::Warning, el::Level::Verbose, el::Level::Info}) {
        if (conf->toFile(level) && conf->fileStream(level) == stream && conf->maxLogFileSize(level) != 0) {
            return true;
        }
    }
    return false;
}

// Puts a counting buffer on every file stream that the logger "default"
// writes with the levels of this log, once per stream, unless its file is
// rolled by size. Lines, their order and the flush after each stay
// easylogging++'s.
void countLogFilePositions() {
    el::Logger* logger = el::Loggers::getLogger(kDefaultLoggerId, true);
    if (logger == nullptr) {
        return;
    }
    el::base::TypedConfigurations* conf = logger->typedConfigurations();
    std::vector<std::ios*> done;
    for (el::Level level : {el::Level::Info, el::Level::Debug, el::Level::Error}) {
        if (!conf->toFile(level)) {
            continue;
        }
        el::base::type::fstream_t* stream = conf->fileStream(level);
        if (stream == nullptr || !stream->is_open() ||
            std::find(done.begin(), done.end(), stream) != done.end() || rolledBySize(conf, stream)) {
            continue;
        }
        done.push_back(stream);
        std::filebuf* file = stream->rdbuf();
        // A filebuf takes its buffer only while it is closed: the file is
        // opened again, unbuffered, on the name that easylogging++ opened.
        const std::string name = conf->filename(level);
        file->close();
        file->pubsetbuf(nullptr, 0);
        if (file->open(name, std::ios_base::out | std::ios_base::app) == nullptr) {
            continue;
        }
        // The file is open for appending: its writes land at its end.
        const std::streampos end = file->pubseekoff(0, std::ios_base::end, std::ios_base::out);
        if (end == std::streampos(-1)) {
            continue;
        }
        logFileBuffers.push_back(std::make_unique<CountingLogFileBuffer>(file, end));
        // The stream's own rdbuf() still names its filebuf, which opens,
        // closes and writes the file; only the stream's output goes through
        // the counting buffer.
        static_cast<std::ios&>(*stream).rdbuf(logFileBuffers.back().get());
    }
}

// A line that could not be written (a full disk) leaves the file's stream in
// its error state, in which it would write no line ever again; cleared, the
// stream writes the next line as soon as there is room.
void clearWriteFailure(el::Logger* logger, el::Level level) {
    el::base::TypedConfigurations* conf = logger->typedConfigurations();
    if (!conf->toFile(level)) {
        return;
    }
    el::base::type::fstream_t* stream = conf->fileStream(level);
    if (stream != nullptr) {
        stream->clear();
    }
}

// Writes one message, a zero-terminated text already cut to at most
// kMaxMessageBytes; a level outside the three writes nothing.
void writeMessage(LogLevel level, const char* text) {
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
    clearWriteFailure(logger, target);
    el::base::Writer(target, __FILE__, __LINE__, ELPP_FUNC).construct(logger) << text;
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
    countLogFilePositions();
}

Logger::~Logger() = default;

void Logger::log(LogLevel level, std::string text) {
    // The message is a C text: it ends at the first zero byte.
    text.resize(gbkPrefixLength(text.c_str(), std::strlen(text.c_str()), kMaxMessageBytes));
    writeMessage(level, text.c_str());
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
    buffer[length] = '\0';
    writeMessage(level, buffer.data());
}
