#include "CVNCommonTools/StringHelper.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Guid.h"
#include "platform/PathStatus.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace CorvaneSpace {
namespace {

bool isGbkLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

// The blanks that the C runtime's number readers skip, independent of locale.
bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Changes ASCII letters only and steps over both bytes of a GBK character,
// whose second byte may look like an ASCII letter.
template <typename Change>
void changeAsciiCase(std::string& text, std::size_t limit, Change change) {
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (isGbkLeadByte(c)) {
            ++i;
            continue;
        }
        text[i] = change(text[i]);
    }
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The longest prefix of a UTF-8 text that fits into limit bytes without
// cutting a character.
std::size_t utf8PrefixFitting(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return end;
}

// The same for a GBK text: never keep a lone lead byte.
std::size_t gbkPrefixFitting(const std::string& text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t width = isGbkLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + width > limit) {
            break;
        }
        end += width;
    }
    return end;
}

// Writes a converted text over the caller's buffer, with its zero, keeping
// within capacity bytes (SIZE_MAX: the caller vouches for the room).
void writeOver(char* buffer, const std::string& converted, std::size_t capacity, bool utf8) {
    if (capacity == 0) {
        return;
    }
    std::size_t length = converted.size();
    if (capacity != SIZE_MAX && length + 1 > capacity) {
        length = utf8 ? utf8PrefixFitting(converted, capacity - 1) : gbkPrefixFitting(converted, capacity - 1);
    }
    std::memcpy(buffer, converted.data(), length);
    buffer[length] = '\0';
}

// Reads a leading decimal number as the C runtime's atoi does, clamped to
// the range of int instead of wrapping.
int readLeadingInt(const std::string& text) {
    const char* p = text.c_str();
    while (isCSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    std::int64_t value = 0;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) {
            value = limit;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a piece of one or two characters as strtol does in base 16: leading
// blanks and a sign accepted, reading stops at the first non-digit.
long readHexPiece(const std::string& piece) {
    std::size_t i = 0;
    while (i < piece.size() && isCSpace(piece[i])) {
        ++i;
    }
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) {
        negative = (piece[i] == '-');
        ++i;
    }
    long value = 0;
    for (; i < piece.size() && hexDigitValue(piece[i]) >= 0; ++i) {
        value = value * 16 + hexDigitValue(piece[i]);
    }
    return negative ? -value : value;
}

// "0x" or "0X" followed by a hexadecimal mantissa, which atof reads as a
// hexadecimal number ("0x" alone is the number 0 followed by other text).
bool startsHexNumber(const char* p, const char* end) {
    if (end - p < 3 || p[0] != '0' || (p[1] != 'x' && p[1] != 'X')) {
        return false;
    }
    if (hexDigitValue(p[2]) >= 0) {
        return true;
    }
    return p[2] == '.' && end - p >= 4 && hexDigitValue(p[3]) >= 0;
}

// For a number in [p, end) that a double cannot hold: whether it is too
// large rather than too small. Its order is the place of its first
// significant digit (in decimal digits, or in bits for a hexadecimal number)
// plus its exponent; out of range, a positive order means too large.
bool beyondLargestDouble(const char* p, const char* end, bool hex) {
    const long long placeOfDigit = hex ? 4 : 1;
    long long order = 0;
    bool afterPoint = false;
    bool significant = false;
    for (; p < end; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        const bool digit = hex ? hexDigitValue(*p) >= 0 : (*p >= '0' && *p <= '9');
        if (!digit) {
            break;
        }
        significant = significant || *p != '0';
        if (significant && !afterPoint) {
            order += placeOfDigit;
        } else if (!significant && afterPoint) {
            order -= placeOfDigit;
        }
    }
    if (p < end && (hex ? (*p == 'p' || *p == 'P') : (*p == 'e' || *p == 'E'))) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negativeExponent = (*p == '-');
            ++p;
        }
        long long exponent = 0;
        for (; p < end && *p >= '0' && *p <= '9'; ++p) {
            if (exponent < 1000000000) {
                exponent = exponent * 10 + (*p - '0');
            }
        }
        order += negativeExponent ? -exponent : exponent;
    }
    return order > 0;
}

std::string formatLocal(const std::tm& fields, const char* format) {
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &fields);
    return std::string(buffer, n);
}

}  // namespace

std::string StringHelper::GBKToUTF8(const std::string& text) {
    return platform::gbkToUtf8(text.c_str(), std::strlen(text.c_str()));
}

void StringHelper::GBKToUTF8(char*& buffer) {
    if (buffer != nullptr) {
        writeOver(buffer, platform::gbkToUtf8(buffer, std::strlen(buffer)), SIZE_MAX, true);
    }
}

void StringHelper::GBKToUTF8(char*& buffer, std::size_t bufferSize) {
    if (buffer != nullptr && bufferSize > 0) {
        const std::size_t length = strnlen(buffer, bufferSize);
        writeOver(buffer, platform::gbkToUtf8(buffer, length), bufferSize, true);
    }
}

std::string StringHelper::UTF8ToGBK(const std::string& text) {
    return platform::utf8ToGbk(text.c_str(), std::strlen(text.c_str()));
}

void StringHelper::UTF8ToGBK(char*& buffer) {
    if (buffer != nullptr) {
        // The GBK form is never longer than its UTF-8 source, so the source's
        // own room bounds the write.
        const std::size_t length = std::strlen(buffer);
        writeOver(buffer, platform::utf8ToGbk(buffer, length), length + 1, false);
    }
}

void StringHelper::UTF8ToGBK(char*& buffer, std::size_t bufferSize) {
    if (buffer != nullptr && bufferSize > 0) {
        const std::size_t length = strnlen(buffer, bufferSize);
        writeOver(buffer, platform::utf8ToGbk(buffer, length), bufferSize, false);
    }
}

std::string StringHelper::HexToStr(const std::string& hex) {
    std::string result;
    for (std::size_t pos = 0; pos < hex.size(); pos += 2) {
        result.push_back(static_cast<char>(readHexPiece(hex.substr(pos, 2)) & 0xFF));
    }
    return result;
}

std::string StringHelper::StringToHex(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size() * 2);
    for (unsigned char c : text) {
        result.push_back(digits[c >> 4]);
        result.push_back(digits[c & 0x0F]);
    }
    std::cout << result << std::endl;
    return result;
}

void StringHelper::TrimLeftSpace(std::string& text) {
    text.erase(0, text.find_first_not_of(' '));
}

void StringHelper::TrimRightSpace(std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void StringHelper::TrimSpace(std::string& text) {
    TrimLeftSpace(text);
    TrimRightSpace(text);
}

std::vector<std::string> StringHelper::splitString(std::string text, const char* delimiters) {
    std::vector<std::string> pieces;
    // Like strtok on a copy of the text: only the bytes before a zero count.
    text.resize(std::strlen(text.c_str()));
    const std::string delimiterSet = delimiters != nullptr ? delimiters : "";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(delimiterSet, pos);
        if (start == std::string::npos) {
            break;
        }
        std::size_t end = delimiterSet.empty() ? std::string::npos : text.find_first_of(delimiterSet, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        pieces.push_back(text.substr(start, end - start));
        pos = end;
    }
    return pieces;
}

void StringHelper::string_replace(std::string& text, const std::string& search, const std::string& replacement) {
    if (search.empty()) {
        return;
    }
    std::size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        pos += replacement.size();
    }
}

std::string StringHelper::strToLower(std::string text) {
    changeAsciiCase(text, text.size(), asciiLower);
    return text;
}

std::string StringHelper::strToUpper(std::string text) {
    changeAsciiCase(text, text.size(), asciiUpper);
    return text;
}

std::string StringHelper::strFirstLower(std::string text) {
    changeAsciiCase(text, 1, asciiLower);
    return text;
}

std::string StringHelper::strFirstUpper(std::string text) {
    changeAsciiCase(text, 1, asciiUpper);
    return text;
}

std::string StringHelper::int2String(int value) {
    return std::to_string(value);  // locale-independent
}

std::string StringHelper::long2String(long value) {
    return std::to_string(value);
}

std::string StringHelper::doubleTostring(double value) {
    // The text of a stream with precision 15 in the classic locale (printf's
    // "%.15g"), without building a stream and its locale for every value:
    // to_chars ignores the locale that the application sets.
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return std::string(text, written.ptr);
}

int StringHelper::string2int(std::string text) {
    return readLeadingInt(text);
}

long StringHelper::string2long(std::string text) {
    return readLeadingInt(text);
}

double StringHelper::stringTodouble(std::string text) {
    // As atof, but always with "." as the decimal point whatever the locale.
    const char* p = text.c_str();
    const char* end = p + std::strlen(p);
    while (p < end && isCSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = (*p == '-');
        ++p;
    }
    if (p < end && *p == '-') {
        return 0.0;  // a second sign is no number
    }
    const bool hex = startsHexNumber(p, end);
    if (hex) {
        p += 2;
    }
    double value = 0.0;
    const std::from_chars_result r =
        std::from_chars(p, end, value, hex ? std::chars_format::hex : std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) {
        return 0.0;  // no number, so no sign either
    }
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: atof gives infinity or zero.
        value = beyondLargestDouble(p, r.ptr, hex) ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

int StringHelper::firstCharIndex(std::string text, char c) {
    const std::size_t pos = text.find(c);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int StringHelper::lastCharIndex(std::string text, char c) {
    const std::size_t pos = text.rfind(c);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

bool StringHelper::isSubStr(std::string text, std::string part) {
    return text.find(part) != std::string::npos;
}

bool StringHelper::stringStartWith(std::string text, std::string prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool StringHelper::stringEndWith(std::string text, std::string suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int StringHelper::pathType(std::string path) {
    switch (platform::pathKind(path)) {
    case platform::PathKind::Missing:
        std::cout << "error, doesn't exist" << std::endl;
        return -2;
    case platform::PathKind::Folder:
        std::cout << "it's a directory" << std::endl;
        return 0;
    case platform::PathKind::RegularFile:
        std::cout << "it's a file" << std::endl;
        return 1;
    case platform::PathKind::Other:
        break;
    }
    std::cout << "not file not directory" << std::endl;
    return -1;
}

std::string StringHelper::currTimeStr(int form) {
    // One clock reading feeds every field, so the date, the time and the
    // milliseconds of one text always belong to the same moment.
    const platform::LocalTimeMs now = platform::localTimeWithMilliseconds();
    if (!now.valid) {
        return std::string();
    }
    const std::string base = formatLocal(now.fields, "%Y-%m-%d %H:%M:%S");
    std::string text = base;
    switch (form) {
    case 1:
        string_replace(text, "-", "");
        string_replace(text, ":", "");
        string_replace(text, " ", "");
        return text;
    case 2:
        string_replace(text, ":", "-");
        string_replace(text, " ", "-");
        return text;
    case 3:
        return formatLocal(now.fields, "%Y%m%d");
    case 4:
        string_replace(text, "-", "");
        string_replace(text, ":", "");
        string_replace(text, " ", "");
        return text.substr(2);
    case 5:
        return formatLocal(now.fields, "%m%d%H%M%S");
    case 6:
        return int2String(now.fields.tm_min) + int2String(now.fields.tm_sec) + int2String(now.milliseconds);
    case 7:
        return base + "." + int2String(now.milliseconds);
    default:
        return base;
    }
}

std::string StringHelper::dateTo(int days) {
    std::tm local{};
    std::int64_t now = 0;
    if (!platform::toLocalTime(platform::calendarSeconds(), local) || !platform::fromLocalTime(local, now)) {
        return std::string();
    }
    // 64-bit arithmetic: every int number of days stays representable.
    std::tm target{};
    if (!platform::toLocalTime(now + static_cast<std::int64_t>(days) * 86400, target)) {
        return std::string();
    }
    return formatLocal(target, "%Y%m%d");
}

std::string StringHelper::createGUID() {
    platform::Guid guid;
    if (!platform::createGuid(guid)) {
        std::cerr << "create guid error\n";
        return "error";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned>(guid.data1), static_cast<unsigned>(guid.data2),
                  static_cast<unsigned>(guid.data3), guid.data4[0], guid.data4[1], guid.data4[2], guid.data4[3],
                  guid.data4[4], guid.data4[5], guid.data4[6], guid.data4[7]);
    std::cout << "guid: " << buffer << "\n" << std::flush;
    return buffer;
}

}  // namespace CorvaneSpace
