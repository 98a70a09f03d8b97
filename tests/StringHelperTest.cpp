/*
 * Pins the exact results of the string helpers: code page conversion, hex, trimming and splitting,
 * number and text conversion, searches, path classification, time texts and GUIDs. Most tests run
 * a table of inputs through one helper and name the failing input in the message. Helpers that
 * also print are called between CaptureStdout and GetCapturedStdout, which have to stay paired.
 * Path tests work on real entries in a work folder, and time tests compare with the system clock,
 * so they guard against a second or a day passing between two readings.
 */
#include "CVNCommonTools/StringHelper.h"

#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <locale>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

using CorvaneSpace::StringHelper;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const std::string kGbkZhong = "\xD6\xD0";       // a Chinese character in GBK
const std::string kUtf8Zhong = "\xE4\xB8\xAD";  // the same in UTF-8

// ---------------------------------------------------------------- code pages

TEST(StringHelperConversionTest, ChineseCharacterRoundTrips) {
    // Comparing hex text keeps a mismatch readable, because raw GBK bytes would not print properly
    // on a UTF-8 terminal.
    EXPECT_EQ(cvntest::hexOf(StringHelper::GBKToUTF8(kGbkZhong)), cvntest::hexOf(kUtf8Zhong));
    EXPECT_EQ(cvntest::hexOf(StringHelper::UTF8ToGBK(kUtf8Zhong)), cvntest::hexOf(kGbkZhong));
    EXPECT_EQ(StringHelper::GBKToUTF8(""), "");
    EXPECT_EQ(StringHelper::UTF8ToGBK(""), "");
    // The library's own literals are GBK in the binary.
    EXPECT_EQ(cvntest::hexOf("中"), "D6D0");
    // The argument is a GBK literal too, so the expected text is spelled in UTF-8 escapes: two
    // characters of three bytes each, then plain ASCII.
    EXPECT_EQ(StringHelper::GBKToUTF8("失败 ok"), "\xE5\xA4\xB1\xE8\xB4\xA5 ok");
}

TEST(StringHelperConversionTest, StopsAtAnEmbeddedZeroByte) {
    // The length 5 keeps the zero and the bytes behind it in the string. Both directions drop
    // everything from the zero on, so binary data can't be passed through them.
    const std::string text("ab\0cd", 5);
    EXPECT_EQ(StringHelper::GBKToUTF8(text), "ab");
    EXPECT_EQ(StringHelper::UTF8ToGBK(text), "ab");
}

TEST(StringHelperConversionTest, UnconvertibleInputBecomesOneQuestionMarkAndGoesOn) {
    struct Case {
        bool toUtf8;
        std::string input;
        std::string expected;
    };
    // A literal such as "a\xFF" "b" is split because a hex escape takes in every hex digit that
    // follows; unsplit, the b would become part of the escape.
    const std::vector<Case> cases = {
        {true, "a\xFF" "b", "a?b"},                                  // no GBK byte
        {true, "a" + kGbkZhong + "\xD6", "a" + kUtf8Zhong + "?"},   // cut character at the end
        {false, "a\xC3" "b", "a?b"},                                 // lone lead byte
        {false, "x\xF0\x9F\x98\x80y", "x?y"},                        // no GBK form: one "?"
        {false, "\x80" + kUtf8Zhong, "?" + kGbkZhong},               // stray continuation byte
    };
    for (const Case& c : cases) {
        const std::string out = c.toUtf8 ? StringHelper::GBKToUTF8(c.input) : StringHelper::UTF8ToGBK(c.input);
        EXPECT_EQ(cvntest::hexOf(out), cvntest::hexOf(c.expected)) << cvntest::hexOf(c.input);
    }
}

TEST(StringHelperConversionTest, InPlaceFormsConvertOverTheBuffer) {
    // The form without a size relies on the caller for room. Here 3 bytes grow to 4 plus a zero,
    // well within 16, and the zero fill terminates the copied bytes.
    char buffer[16] = {};
    std::memcpy(buffer, "a\xD6\xD0", 3);
    char* p = buffer;
    StringHelper::GBKToUTF8(p);
    // The result is written over the input, so the caller's pointer must still lead to the same
    // buffer.
    EXPECT_EQ(p, buffer);
    EXPECT_EQ(std::string(buffer), "a" + kUtf8Zhong);
    StringHelper::UTF8ToGBK(p);
    EXPECT_EQ(std::string(buffer), "a" + kGbkZhong);
}

TEST(StringHelperConversionTest, SizedInPlaceFormNeverWritesPastTheBuffer) {
    // Two GBK characters (4 bytes) grow to 6 UTF-8 bytes; only 6 bytes of room.
    char storage[12];
    // The X fill marks the bytes behind the permitted 6, so a write past the limit shows in the
    // checks below.
    std::memset(storage, 'X', sizeof storage);
    // Five bytes are the two characters plus the literal's closing zero.
    std::memcpy(storage, "\xD6\xD0\xD6\xD0", 5);
    char* p = storage;
    // The whole result would need 6 bytes and a zero, 7 in all. The first character takes 3; the
    // second would fill bytes 3 to 5 and leave no place for the zero, so it is dropped whole.
    StringHelper::GBKToUTF8(p, 6);
    // Cut at a character boundary: one character and the zero.
    EXPECT_EQ(std::string(storage), kUtf8Zhong);
    EXPECT_EQ(storage[6], 'X');
    EXPECT_EQ(storage[11], 'X');

    char room[8];
    std::memset(room, 'X', sizeof room);
    std::memcpy(room, "ab", 3);
    char* q = room;
    StringHelper::GBKToUTF8(q, sizeof room);
    EXPECT_EQ(std::string(room), "ab");

    char* none = nullptr;
    StringHelper::GBKToUTF8(none);  // no buffer: nothing happens
    StringHelper::UTF8ToGBK(none, 4);
    EXPECT_EQ(none, nullptr);
}

// ------------------------------------------------------------------- hex

TEST(StringHelperHexTest, HexToStrReadsPairsAsStrtolDoes) {
    struct Case {
        std::string hex;
        std::string bytes;
    };
    // Each pair is parsed by itself and bad input gives a byte, not an error. "414" splits into
    // "41" and a lone "4", which becomes byte 4; "zz" holds no digit and gives 0; " 4" skips the
    // blank; "-1" is read as minus one and narrowed to FF.
    const std::vector<Case> cases = {
        {"41", "A"},
        {"4a", "J"},
        {"4A", "J"},
        {"414", std::string("A\x04", 2)},
        {"zz", std::string(1, '\0')},
        {"", ""},
        {" 4", "\x04"},
        {"-1", "\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cvntest::hexOf(StringHelper::HexToStr(c.hex)), cvntest::hexOf(c.bytes)) << c.hex;
    }
}

TEST(StringHelperHexTest, StringToHexPrintsUpperCaseDigitsAndRoundTrips) {
    // The length is given because the first byte is zero and would otherwise end the string at
    // once.
    const std::string bytes("\x00\x7F\x80\xFF", 4);
    // StringToHex also writes the digits and a newline to standard output, so the printed line and
    // the returned text are checked separately.
    CaptureStdout();
    const std::string hex = StringHelper::StringToHex(bytes);
    EXPECT_EQ(GetCapturedStdout(), "007F80FF\n");
    EXPECT_EQ(hex, "007F80FF");
    EXPECT_EQ(StringHelper::HexToStr(hex), bytes);

    // This capture only keeps the digits out of the test log; its text is dropped below.
    CaptureStdout();
    const std::string text = "a" + kGbkZhong + "'z";
    EXPECT_EQ(StringHelper::HexToStr(StringHelper::StringToHex(text)), text);
    GetCapturedStdout();
}

// ------------------------------------------------------------- trims, splits

TEST(StringHelperTextTest, TrimsRemoveBlanksOnly) {
    struct Case {
        std::string in;
        std::string both;
        std::string left;
        std::string right;
    };
    // Only the space character is trimmed: the tab in "\ta " and the newline in " x\n" stay. A
    // text of spaces alone becomes empty from either side.
    const std::vector<Case> cases = {
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\ta ", "\ta", "\ta ", "\ta"},
        {" x\n", "x\n", "x\n", " x\n"},
    };
    for (const Case& c : cases) {
        // The trims change their argument in place, so each gets its own copy of the input.
        std::string both = c.in, left = c.in, right = c.in;
        StringHelper::TrimSpace(both);
        StringHelper::TrimLeftSpace(left);
        StringHelper::TrimRightSpace(right);
        EXPECT_EQ(both, c.both) << "[" << c.in << "]";
        EXPECT_EQ(left, c.left) << "[" << c.in << "]";
        EXPECT_EQ(right, c.right) << "[" << c.in << "]";
    }
}

TEST(StringHelperTextTest, SplitGivesTheNonEmptyPiecesInOrder) {
    using Pieces = std::vector<std::string>;
    // Leading, doubled and trailing separators produce no empty pieces, so a caller can't tell
    // from the result that a field was blank.
    EXPECT_EQ(StringHelper::splitString(";a;;b;", ";"), (Pieces{"a", "b"}));
    // The second argument is a set of single characters, not one separator word: a blank or a
    // comma alone is enough to cut.
    EXPECT_EQ(StringHelper::splitString("a b,c", " ,"), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(StringHelper::splitString("", ";"), Pieces{});
    EXPECT_EQ(StringHelper::splitString(";;;", ";"), Pieces{});
    // Without separator characters nothing can cut, so the whole text comes back as one piece.
    EXPECT_EQ(StringHelper::splitString("a;b", ""), Pieces{"a;b"});
    EXPECT_EQ(StringHelper::splitString("12;", ";"), Pieces{"12"});
    EXPECT_EQ(StringHelper::splitString("C:\\a\\b", "\\"), (Pieces{"C:", "a", "b"}));
}

TEST(StringHelperTextTest, ReplaceScansLeftToRightAndNeverInsideTheReplacement) {
    struct Case {
        std::string text, search, replacement, expected;
    };
    // In "aaaa" the matches at 0 and 2 give "bb". Replacing "x" by "xx" ends after one step
    // because the scan goes on behind the inserted text; looking inside it would never finish. An
    // empty search text matches nothing and leaves the input as it was.
    const std::vector<Case> cases = {
        {"it's 'x'", "'", "''", "it''s ''x''"},
        {"aaaa", "aa", "b", "bb"},
        {"x", "x", "xx", "xx"},
        {"abc", "", "z", "abc"},
        {"db_log1.log", ".log", "_123.log", "db_log1_123.log"},
        {"a-b-c", "-", "", "abc"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        StringHelper::string_replace(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(StringHelperTextTest, CaseChangesTouchAsciiLettersOnly) {
    // 0x81 0x61 is one GBK character whose second byte looks like "a".
    const std::string gbkWithLetterTrail = "\x81\x61";
    // Byte 0x81 opens a two-byte character, so the 0x61 behind it must be passed over. Raising it
    // to 0x41 would turn the character into another one, which is why the case changes have to
    // step by character and not by byte.
    EXPECT_EQ(StringHelper::strToUpper("ab" + gbkWithLetterTrail + kGbkZhong + "z1"),
              "AB" + gbkWithLetterTrail + kGbkZhong + "Z1");
    EXPECT_EQ(StringHelper::strToLower("AB\x81\x41Z"), "ab\x81\x41z");
    EXPECT_EQ(StringHelper::strFirstUpper("abc"), "Abc");
    EXPECT_EQ(StringHelper::strFirstLower("ABC"), "aBC");
    EXPECT_EQ(StringHelper::strFirstUpper(""), "");
    EXPECT_EQ(StringHelper::strFirstLower(""), "");
}

// ---------------------------------------------------------------- numbers

TEST(StringHelperNumberTest, IntegersToText) {
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first would
    // overflow here.
    EXPECT_EQ(StringHelper::int2String(INT_MIN), "-2147483648");
    EXPECT_EQ(StringHelper::int2String(0), "0");
    EXPECT_EQ(StringHelper::int2String(1234567), "1234567");
    EXPECT_EQ(StringHelper::long2String(-42L), "-42");
}

TEST(StringHelperNumberTest, DoublesToTextWithFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Plain notation covers 0.0001 up to fifteen digits before the point: 123456789012345 stays as
    // it is, while 1e15 needs a sixteenth digit and switches to the exponent form.
    // 1234567890123456 is first rounded to fifteen digits, hence the 346 at the end.
    const std::vector<Case> cases = {
        {100.0, "100"},           {0.0001, "0.0001"},
        {0.00001, "1e-05"},       {1e15, "1e+15"},
        {0.1, "0.1"},             {2.0, "2"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346e+15"},
        {-2.5, "-2.5"},           {0.0, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::doubleTostring(c.value), c.text);
    }
}

// The text of a stream set as the texts are defined (precision 15, default
// notation, classic locale), for values well beyond the table above: edges of
// rounding and of the exponent form, specials, and bit patterns of every kind.
TEST(StringHelperNumberTest, DoublesToTextAgreeWithAStreamOfPrecisionFifteen) {
    // Values just below 1e15 and 0.0001 are the delicate ones: rounding to fifteen digits can
    // carry them over the limit, so the notation must be chosen after rounding and not before.
    std::vector<double> values = {-0.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  0.1 + 0.2,
                                  999999999999999.0,
                                  999999999999999.5,
                                  9.999999999999995e14,
                                  0.0001,
                                  0.000099999999999999995,
                                  1e-5,
                                  5e-324,
                                  -1.5e300};
    // The fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937_64 bits(20261227);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t pattern = bits();
        double value = 0.0;
        // Copying the bits reads them as a double without breaking the aliasing rules, and lets
        // denormals, infinities and NaNs turn up.
        std::memcpy(&value, &pattern, sizeof value);
        values.push_back(value);
        // Random bit patterns are mostly huge or tiny, so this adds everyday sizes. The shift
        // leaves 44 bits, and dividing by 1000 gives values from 0 to about 1.76e10 with up to
        // three decimals.
        values.push_back(static_cast<double>(static_cast<std::int64_t>(pattern >> 20)) / 1000.0);
    }
    for (double value : values) {
        std::ostringstream stream;
        // A new stream takes the global locale; the classic one keeps the reference text free of
        // local number signs.
        stream.imbue(std::locale::classic());
        stream.precision(15);
        stream << value;
        // ASSERT stops at the first mismatch, where EXPECT could print tens of thousands of lines.
        ASSERT_EQ(StringHelper::doubleTostring(value), stream.str()) << stream.str();
    }
}

// A locale that writes numbers with a decimal comma and digit grouping.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // This is the character with value 3, meaning groups of three digits. The digit "3" would have
    // the value 51 and ask for groups of that size.
    std::string do_grouping() const override { return "\3"; }
};

TEST(StringHelperNumberTest, NumbersIgnoreTheApplicationsLocale) {
    // The locale takes over the facet and deletes it, so the new here needs no delete. Setting the
    // global locale affects the whole process.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const std::string real = StringHelper::doubleTostring(1234.5);
    const std::string whole = StringHelper::int2String(1234567);
    const double parsed = StringHelper::stringTodouble("2.5");
    // The old locale returns before anything is compared, so neither the checks nor later tests
    // run with the decimal comma.
    std::locale::global(previous);
    EXPECT_EQ(real, "1234.5");
    EXPECT_EQ(whole, "1234567");
    EXPECT_DOUBLE_EQ(parsed, 2.5);
}

TEST(StringHelperNumberTest, TextToIntegersReadsTheLeadingNumberAndClamps) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading skips white space, takes one sign and then digits up to the first other character: "
    // 42abc" gives 42, while "--1" has a second sign where a digit is due and gives 0. Values out
    // of range stop at the nearest limit, so 2147483648 becomes INT_MAX. A result of 0 therefore
    // doesn't tell a real zero from unreadable text.
    const std::vector<Case> cases = {
        {"", 0},
        {" 42abc", 42},
        {"abc", 0},
        {"-17", -17},
        {"+8", 8},
        {"\t\n 5", 5},
        {"12;", 12},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
        {"--1", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::string2int(c.text), c.value) << c.text;
        // The long form keeps to the limits of int even where long is wider, so 2147483648 gives
        // 2147483647 here too.
        EXPECT_EQ(StringHelper::string2long(c.text), static_cast<long>(c.value)) << c.text;
    }
}

TEST(StringHelperNumberTest, TextToDouble) {
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble("3.25"), 3.25);
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble("  -1e3x"), -1000.0);
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble("+.5"), 0.5);
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble(""), 0.0);
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble("+-1"), 0.0);
    // Overflow gives a signed HUGE_VAL and underflow gives zero; neither is reported in another
    // way here.
    EXPECT_EQ(StringHelper::stringTodouble("1e999"), HUGE_VAL);
    EXPECT_EQ(StringHelper::stringTodouble("-1e999"), -HUGE_VAL);
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble("1e-999"), 0.0);
    // Too small for a double although no exponent (or a positive one) says so.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    // The text stands for 1e-401. With e+50 it is 1e-351, still below the smallest double, about
    // 5e-324. The next case is 1e400 with e-50, so 1e350, above the largest, about 1.8e308. The
    // sign of the exponent alone therefore can't decide between zero and HUGE_VAL.
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble(tiny), 0.0);
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble(tiny + "e+50"), 0.0);
    EXPECT_EQ(StringHelper::stringTodouble("1" + std::string(400, '0') + "e-50"), HUGE_VAL);
    // Hexadecimal numbers, as atof reads them.
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble("0x1A"), 26.0);
    // After a hex number, p gives a power of two: 1 times 2 to the -2 is 0.25.
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble(" -0X1p-2"), -0.25);
    // Without a hex digit behind the x, only the leading 0 counts as the number.
    EXPECT_DOUBLE_EQ(StringHelper::stringTodouble("0xg"), 0.0);
    EXPECT_EQ(StringHelper::stringTodouble("0x1p99999"), HUGE_VAL);
    // A sign without a number gives a plain zero, not a negative one.
    EXPECT_FALSE(std::signbit(StringHelper::stringTodouble("- 1")));
    EXPECT_FALSE(std::signbit(StringHelper::stringTodouble("-")));
}

// ------------------------------------------------------- searches and tests

TEST(StringHelperSearchTest, IndexesAndAffixes) {
    EXPECT_EQ(StringHelper::firstCharIndex("a.b.c", '.'), 1);
    EXPECT_EQ(StringHelper::lastCharIndex("a.b.c", '.'), 3);
    // Indexes count from 0 and -1 means not found, so a caller has to test for -1 before using the
    // result as a position.
    EXPECT_EQ(StringHelper::firstCharIndex("abc", '.'), -1);
    EXPECT_EQ(StringHelper::lastCharIndex("", '.'), -1);

    EXPECT_TRUE(StringHelper::isSubStr("abc", "bc"));
    EXPECT_TRUE(StringHelper::isSubStr("abc", ""));
    EXPECT_FALSE(StringHelper::isSubStr("abc", "cb"));

    EXPECT_TRUE(StringHelper::stringStartWith("abc", "ab"));
    // A text shorter than the affix is refused; a suffix check that subtracted the lengths first
    // would get a start position below zero.
    EXPECT_FALSE(StringHelper::stringStartWith("a", "ab"));
    EXPECT_TRUE(StringHelper::stringStartWith("a", ""));
    EXPECT_TRUE(StringHelper::stringEndWith("file.log", ".log"));
    EXPECT_FALSE(StringHelper::stringEndWith("og", ".log"));
    EXPECT_FALSE(StringHelper::stringEndWith("x.logs", ".log"));
    EXPECT_TRUE(StringHelper::stringEndWith("", ""));
}

// ------------------------------------------------------------------ paths

class StringHelperPathTest : public cvntest::TempWorkDirTest {};

TEST_F(StringHelperPathTest, PathTypeClassifiesAndPrintsOneLine) {
    ASSERT_TRUE(cvntest::writeWholeFile("f.txt", "x"));
    ASSERT_EQ(mkdir("sub", 0700), 0);
    // A named pipe exists but is neither file nor folder. Opening one for reading usually waits
    // for a writer, so a pathType that simply opened its argument would hang here.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);

    // The work folder in the library's own form: "C:" and backslashes.
    std::string windowsForm = "C:" + workDir();
    // A work folder /tmp/x becomes C:\tmp\x, which pathType has to lead back to the same place:
    // drive C: stands for the root, and backslashes for slashes.
    for (char& c : windowsForm) {
        if (c == '/') c = '\\';
    }

    struct Case {
        std::string path;
        int result;
        const char* line;
    };
    // The results are 1 for a file, 0 for a folder, -1 for something else that exists and -2 for
    // nothing there. "D:\\sub" is missing although sub exists, so a drive letter is not just cut
    // off.
    const std::vector<Case> cases = {
        {"f.txt", 1, "it's a file\n"},
        {"sub", 0, "it's a directory\n"},
        {".\\sub", 0, "it's a directory\n"},
        {windowsForm + "\\f.txt", 1, "it's a file\n"},
        {"C:", 0, "it's a directory\n"},
        {"pipe", -1, "not file not directory\n"},
        {"missing", -2, "error, doesn't exist\n"},
        {"D:\\sub", -2, "error, doesn't exist\n"},
        {"", -2, "error, doesn't exist\n"},
    };
    for (const Case& c : cases) {
        CaptureStdout();
        const int result = StringHelper::pathType(c.path);
        EXPECT_EQ(GetCapturedStdout(), c.line) << c.path;
        EXPECT_EQ(result, c.result) << c.path;
    }
}

TEST_F(StringHelperPathTest, SymbolicLinkToAFolderIsNoFolder) {
    ASSERT_EQ(mkdir("real", 0700), 0);
    ASSERT_EQ(symlink("real", "link"), 0);
    CaptureStdout();
    EXPECT_EQ(StringHelper::pathType("link"), -1);
    // With a slash at the end, the system normally follows the link and finds the folder behind
    // it. The answer must still be -1, so the path can't be handed on with its separator.
    EXPECT_EQ(StringHelper::pathType("link\\"), -1);
    EXPECT_EQ(StringHelper::pathType("link/"), -1);
    EXPECT_EQ(StringHelper::pathType("real\\"), 0);
    GetCapturedStdout();
}

// ------------------------------------------------------- time, date, GUID

std::string localDate(std::time_t t) {
    // localtime_r fills the caller's struct, so no static buffer is shared. The 16 bytes hold
    // eight digits and the zero; if a longer format did not fit, strftime would leave the buffer's
    // contents undefined.
    std::tm fields{};
    localtime_r(&t, &fields);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y%m%d", &fields);
    return buffer;
}

TEST(StringHelperTimeTest, EveryFormHasItsShape) {
    struct Case {
        int form;
        const char* pattern;
    };
    // Forms 8 and -1 show that numbers outside 0 to 7 fall back to the shape of form 0. The part
    // behind the dot in form 7 has no leading zeros, 5 and not 005, so it can't be read as a
    // decimal fraction.
    const std::vector<Case> cases = {
        {0, R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"},
        {1, R"(\d{14})"},
        {2, R"(\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2})"},
        {3, R"(\d{8})"},
        {4, R"(\d{12})"},
        {5, R"(\d{10})"},
        {6, R"(\d{3,7})"},
        {7, R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.(0|[1-9]\d{0,2}))"},
        {8, R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"},
        {-1, R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"},
    };
    for (const Case& c : cases) {
        const std::string text = StringHelper::currTimeStr(c.form);
        EXPECT_TRUE(std::regex_match(text, std::regex(c.pattern))) << "form " << c.form << ": " << text;
    }
}

TEST(StringHelperTimeTest, FormsAgreeWithEachOtherAndTheClock) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The clock is read on both sides of the five calls; only if both readings show the same
        // second must the texts agree.
        const std::time_t before = std::time(nullptr);
        const std::string base = StringHelper::currTimeStr(0);
        const std::string compact = StringHelper::currTimeStr(1);
        const std::string dashed = StringHelper::currTimeStr(2);
        const std::string shortForm = StringHelper::currTimeStr(4);
        const std::string date = StringHelper::currTimeStr(3);
        const std::time_t after = std::time(nullptr);
        if (before != after) {
            continue;  // a second passed between the readings: try again
        }
        std::string expectedCompact = base;
        for (const char* gone : {"-", ":", " "}) {
            StringHelper::string_replace(expectedCompact, gone, "");
        }
        EXPECT_EQ(compact, expectedCompact);
        // Form 4 is form 1 without the first two digits of the year, twelve digits instead of
        // fourteen.
        EXPECT_EQ(shortForm, expectedCompact.substr(2));
        std::string expectedDashed = base;
        StringHelper::string_replace(expectedDashed, ":", "-");
        StringHelper::string_replace(expectedDashed, " ", "-");
        EXPECT_EQ(dashed, expectedDashed);
        EXPECT_EQ(date, localDate(before));
        return;
    }
    FAIL() << "the clock never stood still for one second";
}

TEST(StringHelperTimeTest, DateToCountsDaysOfSeconds) {
    const std::time_t now = std::time(nullptr);
    const std::string today = StringHelper::dateTo(0);
    const std::string twoBack = StringHelper::dateTo(-2);
    const std::string tomorrow = StringHelper::dateTo(1);
    // If the day changed after now was read, the helper may have used another date than the
    // checks, so the test is skipped instead of failing by chance.
    if (localDate(now) != localDate(std::time(nullptr))) {
        GTEST_SKIP() << "midnight passed during the test";
    }
    EXPECT_EQ(today, localDate(now));
    // A day is a fixed 86400 seconds here, not a step in the calendar, so near a change to or from
    // summer time the two can differ.
    EXPECT_EQ(twoBack, localDate(now - 2 * 86400));
    EXPECT_EQ(tomorrow, localDate(now + 86400));
}

TEST(StringHelperTimeTest, DateToServesEveryIntNumberOfDays) {
    // Beyond what 32-bit seconds could hold, the date is still right.
    const std::string far = StringHelper::dateTo(30000);
    const std::time_t now = std::time(nullptr);
    // 30000 times 86400 is 2592000000, above the 32-bit limit of 2147483647, so the cast has to
    // come before the multiplication.
    EXPECT_EQ(far, localDate(now + static_cast<std::time_t>(30000) * 86400));
    // INT_MAX days are more than five million years, so the year outgrows four digits; for INT_MIN
    // it may be negative. The patterns check only the shape.
    EXPECT_TRUE(std::regex_match(StringHelper::dateTo(INT_MAX), std::regex(R"(\d{8,})")));
    EXPECT_TRUE(std::regex_match(StringHelper::dateTo(INT_MIN), std::regex(R"(-?\d{4,})")));
}

TEST(StringHelperTimeTest, CreateGuidGivesAndPrintsANewGuid) {
    CaptureStdout();
    const std::string first = StringHelper::createGUID();
    const std::string printed = GetCapturedStdout();
    // The third group is matched in lower case and the others in upper case, so code that compares
    // GUID texts must not assume one case throughout.
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
        << first;
    EXPECT_EQ(printed, "guid: " + first + "\n");

    CaptureStdout();
    const std::string second = StringHelper::createGUID();
    GetCapturedStdout();
    EXPECT_NE(first, second);
    // Index 14 is the first digit of the third group: 8 digits, a dash, 4 digits and a dash come
    // before it.
    EXPECT_EQ(first[14], '4');  // a random (version 4) GUID
}

}  // namespace
