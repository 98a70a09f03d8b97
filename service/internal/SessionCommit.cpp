#include "service/internal/SessionCommit.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "service/internal/ManagerAnswers.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <vector>

namespace CorvaneSpace {
namespace {

// Whether the leading number of text, as string2int reads it (blanks and a
// sign before its digits), lies beyond the range of int, where string2int
// would clamp it.
bool beyondInt(const std::string& text) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) {
        ++p;
    }
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) {
        ++p;
    }
    std::uint64_t magnitude = 0;  // from_chars of an unsigned takes no second sign
    if (std::from_chars(p, end, magnitude).ec == std::errc::result_out_of_range) {
        return true;
    }
    return magnitude > (negative ? 2147483648u : static_cast<std::uint64_t>(INT_MAX));
}

}  // namespace

ResultMsg commitUnlessRefused(CVNSession& session, const ResultMsg& rendered) {
    if (rendered.code != 0) {
        return rendered;
    }
    return session.commit();
}

ResultMsg newRowIdOf(const std::string& commitMessage, int& id) {
    const std::vector<std::string> values = StringHelper::splitString(commitMessage, ";");
    if (values.empty()) {
        id = 0;
        return ResultMsg();
    }
    if (beyondInt(values.back())) {
        return answers::refused("新增行的ID超出 int 范围：" + values.back());
    }
    id = StringHelper::string2int(values.back());
    return ResultMsg();
}

}  // namespace CorvaneSpace
