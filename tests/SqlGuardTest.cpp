/*
 * Feeds accepted and refused spellings to the predicates that decide whether a text may stand as
 * an SQL name, literal or sort direction. The literal tests overlap: the listed numbers and
 * keywords must also pass isSqlLiteral, yet a keyword must not count as a number.
 */
#include "service/internal/SqlGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CorvaneSpace::sqlguard;

TEST(SqlGuardTest, Identifiers) {
    for (const std::string ok : {"T", "T_M_EntityModel", " name_1 ", "$x", "_", "\xD6\xD0\xCE\xC4", "a1$"}) {
        EXPECT_TRUE(isPlainIdentifier(ok)) << ok;
    }
    // The length 3 keeps the zero byte in the string; without it the text would end at "a", a
    // valid name.
    const std::vector<std::string> refused = {"",    "   ", "1a",  "a b", "a;", "a\"", "a'",
                                              "a-b", "(a)", "a.b", "a\t", "[a]", std::string("a\0b", 3)};
    for (const std::string& bad : refused) {
        EXPECT_FALSE(isPlainIdentifier(bad)) << bad;
    }
}

TEST(SqlGuardTest, Literals) {
    for (const std::string number : {"0", "-1", "+2", " 3.25 ", ".5", "5.", "1e10", "1E-3", "0x1f", "-0XAB"}) {
        EXPECT_TRUE(isNumericLiteral(number)) << number;
        EXPECT_TRUE(isSqlLiteral(number)) << number;
    }
    for (const std::string notNumber : {"", " ", "-", ".", "1e", "1e+", "0x", "1 2", "1;", "1)", "--1", "0x1g"}) {
        EXPECT_FALSE(isNumericLiteral(notNumber)) << notNumber;
    }
    // A doubled quote stays inside the literal, while 'a'b' in the refused list ends early and
    // leaves text over. Hex digits come in pairs, so X'' passes and X'0' does not.
    for (const std::string literal : {"NULL", " null ", "''", "'it''s'", "'a;b'", "X''", "x'0aFF'"}) {
        EXPECT_TRUE(isSqlLiteral(literal)) << literal;
    }
    for (const std::string keyword : {"TRUE", "false", " True ", "CURRENT_TIME", "current_date", "Current_Timestamp"}) {
        EXPECT_TRUE(isKeywordLiteral(keyword)) << keyword;
        EXPECT_TRUE(isSqlLiteral(keyword)) << keyword;
        EXPECT_FALSE(isNumericLiteral(keyword)) << keyword;
    }
    for (const std::string bad : {"'", "'a", "'a'b'", "'a' || 'b'", "X'0'", "X'zz'", "nul", "null null", "1; drop",
                                  "truth", "true false", "current", "current_timestamp()", "datetime('now')"}) {
        EXPECT_FALSE(isSqlLiteral(bad)) << bad;
    }
}

TEST(SqlGuardTest, OrderDirections) {
    // An empty direction passes, but blanks around the word do not, unlike in names and literals.
    for (const std::string ok : {"", "asc", "DESC", "Asc"}) {
        EXPECT_TRUE(isOrderDirection(ok)) << ok;
    }
    for (const std::string bad : {" asc", "descending", "asc;", "asc, ID"}) {
        EXPECT_FALSE(isOrderDirection(bad)) << bad;
    }
}
