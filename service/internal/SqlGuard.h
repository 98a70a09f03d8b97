#ifndef SERVICE_SQLGUARD_H
#define SERVICE_SQLGUARD_H

#include "CVNCommonTools/ResultMsg.h"

#include <string>

namespace CorvaneSpace {
namespace sqlguard {

// Checks that outside input placed into SQL text cannot change what the
// statement does. Each returns true when the text may be appended as it is.

// A table or column name: not empty, not starting with a digit, made of
// A-Z a-z 0-9 _ $ and bytes of 0x80 and above; blanks at its ends allowed.
bool isPlainIdentifier(const std::string& name);

// One numeric literal (decimal, with optional sign, fraction and exponent,
// or hexadecimal 0x...), with blanks at its ends allowed.
bool isNumericLiteral(const std::string& value);

// NULL in any case, with blanks at its ends allowed.
bool isNullLiteral(const std::string& value);

// One of SQLite's keyword literals, TRUE, FALSE, CURRENT_TIME, CURRENT_DATE
// or CURRENT_TIMESTAMP, in any case, with blanks at its ends allowed.
bool isKeywordLiteral(const std::string& value);

// One SQL literal: numeric, NULL, a keyword literal, a quoted text ('...'
// with quotes doubled) or a blob (X'...' with an even number of hex digits);
// blanks at its ends allowed.
bool isSqlLiteral(const std::string& value);

// An order direction: empty, "asc" or "desc", in any case.
bool isOrderDirection(const std::string& direction);

// Whether text holds a zero byte. The library's text conversions stop at
// the first one, so such a name or value would be cut short on its way to
// the database and compare or store as a different text.
bool hasZeroByte(const std::string& text);

// The answers of the managers to a name: code 0 when isPlainIdentifier,
// otherwise code 1 with a message that names the text.
ResultMsg checkTableName(const std::string& name);
ResultMsg checkColumnName(const std::string& name);

// Code 0 when text holds no zero byte, otherwise code 1 with what (the kind
// of text, e.g. "列名") followed by "含有零字节，不能使用".
ResultMsg checkNoZeroByte(const std::string& what, const std::string& text);

// A model name, which the library compares in SQL after converting it:
// checkNoZeroByte for a model name.
ResultMsg checkModelName(const std::string& name);

}  // namespace sqlguard
}  // namespace CorvaneSpace

#endif
