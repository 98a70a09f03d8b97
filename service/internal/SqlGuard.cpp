/*
 * Decides by character checks alone, without a parser or a database, whether a text may stand in
 * SQL. The is... functions give a plain yes or no, and most of them drop blanks at the ends first.
 * isSqlLiteral combines the narrower literal checks and adds quoted texts and blobs. The check...
 * functions turn a verdict into the answer a manager returns, and look for zero bytes before
 * anything else.
 */
#include "service/internal/SqlGuard.h"

#include "service/internal/ManagerAnswers.h"

namespace CorvaneSpace {
namespace sqlguard {
namespace {

// Drops spaces only; a tab or line break stays and makes the later checks fail. For "  ab " first
// is 2 and the last non-blank is 3, so 3 - 2 + 1 = 2 characters are kept.
std::string trimmedOfBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// word must be in lower case, since only text is folded. The final length test refuses longer
// texts such as "nullx".
bool equalsIgnoringAsciiCase(const std::string& text, const char* word) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= text.size()) {
            return false;
        }
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != word[i]) {
            return false;
        }
    }
    return i == text.size();
}

}  // namespace

bool isPlainIdentifier(const std::string& name) {
    const std::string core = trimmedOfBlanks(name);
    if (core.empty() || isDigit(core[0])) {
        return false;
    }
    for (char ch : core) {
        // Where char is signed, bytes of 0x80 and above are negative and would fail the last
        // comparison; the unsigned copy lets multi-byte names through.
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(ch) || c == '_' || c == '$' ||
                        c >= 0x80;
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool isNumericLiteral(const std::string& value) {
    const std::string core = trimmedOfBlanks(value);
    std::size_t i = 0;
    if (i < core.size() && (core[i] == '+' || core[i] == '-')) {
        ++i;
    }
    // Asks for at least one digit after the prefix. A bare "0x" falls through to the decimal path,
    // which stops at the x and refuses it.
    if (core.size() > i + 2 && core[i] == '0' && (core[i + 1] == 'x' || core[i + 1] == 'X')) {
        for (std::size_t j = i + 2; j < core.size(); ++j) {
            if (!isHexDigit(core[j])) {
                return false;
            }
        }
        return true;
    }
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." does not.
    std::size_t digits = 0;
    while (i < core.size() && isDigit(core[i])) {
        ++i;
        ++digits;
    }
    if (i < core.size() && core[i] == '.') {
        ++i;
        while (i < core.size() && isDigit(core[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < core.size() && (core[i] == 'e' || core[i] == 'E')) {
        ++i;
        if (i < core.size() && (core[i] == '+' || core[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < core.size() && isDigit(core[i])) {
            ++i;
            ++exponentDigits;
        }
        // An exponent needs digits of its own: "1e" and "1e+" are refused.
        if (exponentDigits == 0) {
            return false;
        }
    }
    // The whole text must be used up. "-1.5e3" ends at its size, 6; "1 2" stops at the blank and
    // is refused.
    return i == core.size();
}

bool isNullLiteral(const std::string& value) {
    return equalsIgnoringAsciiCase(trimmedOfBlanks(value), "null");
}

bool isKeywordLiteral(const std::string& value) {
    const std::string core = trimmedOfBlanks(value);
    for (const char* keyword : {"true", "false", "current_time", "current_date", "current_timestamp"}) {
        if (equalsIgnoringAsciiCase(core, keyword)) {
            return true;
        }
    }
    return false;
}

bool isSqlLiteral(const std::string& value) {
    if (isNumericLiteral(value) || isNullLiteral(value) || isKeywordLiteral(value)) {
        return true;
    }
    std::string core = trimmedOfBlanks(value);
    bool blob = false;
    if (!core.empty() && (core[0] == 'x' || core[0] == 'X')) {
        blob = true;
        // With the x gone, blobs and texts share the quote test below. A blank between x and the
        // quote is refused, as the rest then starts with a blank.
        core.erase(0, 1);
    }
    // The length test keeps a single quote from counting as both the opening and the closing one.
    if (core.size() < 2 || core.front() != '\'' || core.back() != '\'') {
        return false;
    }
    const std::string inner = core.substr(1, core.size() - 2);
    if (blob) {
        // Two hex digits make one byte: X'0AFF' passes, X'0AF' does not, and the empty X'' does.
        if (inner.size() % 2 != 0) {
            return false;
        }
        for (char c : inner) {
            if (!isHexDigit(c)) {
                return false;
            }
        }
        return true;
    }
    // Inside a quoted text every quote must be doubled, or the text ends early.
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\'') {
            if (i + 1 >= inner.size() || inner[i + 1] != '\'') {
                return false;
            }
            // Steps over the second quote of a pair. In 'a''b' the inner text is a''b: the quote
            // at 1 is matched by the one at 2, and the scan goes on at 3. In 'a'b' the quote has
            // no partner, so the text is refused.
            ++i;
        }
    }
    return true;
}

// Unlike the literal checks this one does not trim, so " asc" is refused.
bool isOrderDirection(const std::string& direction) {
    return direction.empty() || equalsIgnoringAsciiCase(direction, "asc") || equalsIgnoringAsciiCase(direction, "desc");
}

// Searches by the string's stored length, so it also finds a zero byte in the middle.
bool hasZeroByte(const std::string& text) { return text.find('\0') != std::string::npos; }

// A name with a zero byte is no identifier either; it gets the message that
// says why, without the cut text in it.
ResultMsg checkTableName(const std::string& name) {
    if (hasZeroByte(name)) {
        return checkNoZeroByte("表名", name);
    }
    return isPlainIdentifier(name) ? ResultMsg() : answers::refused("表名不合法：" + name);
}

ResultMsg checkColumnName(const std::string& name) {
    if (hasZeroByte(name)) {
        return checkNoZeroByte("列名", name);
    }
    return isPlainIdentifier(name) ? ResultMsg() : answers::refused("列名不合法：" + name);
}

ResultMsg checkNoZeroByte(const std::string& what, const std::string& text) {
    return hasZeroByte(text) ? answers::refused(what + "含有零字节，不能使用") : ResultMsg();
}

ResultMsg checkModelName(const std::string& name) { return checkNoZeroByte("数据模型名称", name); }

}  // namespace sqlguard
}  // namespace CorvaneSpace
