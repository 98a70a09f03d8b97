#ifndef CVNCOMMONTOOLS_STRINGHELPER_H
#define CVNCOMMONTOOLS_STRINGHELPER_H

#include "CVNCommonTools/CVNExport.h"

#include <cstddef>
#include <string>
#include <vector>

namespace CorvaneSpace {

// Text utilities. Texts are narrow byte strings in GBK (code page 936) unless
// a member says otherwise; every member but the conversions works byte by
// byte, so a GBK character counts as two bytes.
class CVN_EXPORT StringHelper {
public:
    StringHelper() = delete;

    // GBK to UTF-8, up to the first zero byte. Bytes that cannot be mapped
    // become "?"; the conversion never stops early.
    static std::string GBKToUTF8(const std::string& text);
    // In place: the buffer must hold the converted text and its zero (up to
    // three bytes per source byte, plus one).
    static void GBKToUTF8(char*& buffer);
    // In place, writing at most bufferSize bytes, the zero included. When the
    // result does not fit it is cut at a character boundary.
    static void GBKToUTF8(char*& buffer, std::size_t bufferSize);

    // UTF-8 to GBK, up to the first zero byte; unmappable input becomes "?".
    static std::string UTF8ToGBK(const std::string& text);
    // In place: the result never needs more room than the source occupies.
    static void UTF8ToGBK(char*& buffer);
    static void UTF8ToGBK(char*& buffer, std::size_t bufferSize);

    static std::string HexToStr(const std::string& hex);
    // Also prints the result on standard output.
    static std::string StringToHex(const std::string& text);

    static void TrimLeftSpace(std::string& text);
    static void TrimRightSpace(std::string& text);
    static void TrimSpace(std::string& text);
    // The non-empty runs of bytes that are none of the delimiter bytes.
    static std::vector<std::string> splitString(std::string text, const char* delimiters);
    // Replaces every occurrence left to right, never inside an inserted text.
    static void string_replace(std::string& text, const std::string& search, const std::string& replacement);

    static std::string strToLower(std::string text);
    static std::string strToUpper(std::string text);
    static std::string strFirstLower(std::string text);
    static std::string strFirstUpper(std::string text);

    static std::string int2String(int value);
    static std::string long2String(long value);
    // At most 15 significant digits, as a stream's default notation writes them.
    static std::string doubleTostring(double value);
    // Leading number of the text; 0 when there is none; clamped to int.
    static int string2int(std::string text);
    static long string2long(std::string text);
    static double stringTodouble(std::string text);

    static int firstCharIndex(std::string text, char c);
    static int lastCharIndex(std::string text, char c);
    static bool isSubStr(std::string text, std::string part);
    static bool stringStartWith(std::string text, std::string prefix);
    static bool stringEndWith(std::string text, std::string suffix);

    // 0 folder, 1 file, -1 neither, -2 not found; prints one line.
    static int pathType(std::string path);

    // The current local time in one of eight forms (0 to 7; others give 0).
    static std::string currTimeStr(int form);
    // The local date YYYYMMDD of the moment days * 86400 seconds from now.
    static std::string dateTo(int days);
    // A new GUID as 36 characters, also printed; "error" when none could be made.
    static std::string createGUID();
};

}  // namespace CorvaneSpace

#endif
