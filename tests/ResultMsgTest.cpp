/*
 * Checks that a result starts as code 0 with empty text, and that moving one carries both its code
 * and its text.
 */
#include "CVNCommonTools/ResultMsg.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

using CorvaneSpace::ResultMsg;

TEST(ResultMsgTest, DefaultIsSuccessWithEmptyMessage) {
    ResultMsg r;
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.msg.empty());
}

TEST(ResultMsgTest, AssignmentFromLaterResultKeepsOnlyTheLaterOne) {
    ResultMsg r;
    r.code = 5;
    r.msg = "first failure";
    ResultMsg later;
    // The later result keeps code 0, so the assignment has to overwrite the 5 too, not only the
    // text.
    later.msg = "7;";
    r = std::move(later);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "7;");
}

TEST(ResultMsgTest, IsAPlainMovableRecord) {
    static_assert(std::is_nothrow_move_constructible<ResultMsg>::value, "moves cheaply");
    static_assert(!std::is_polymorphic<ResultMsg>::value, "no virtual members");
    ResultMsg a;
    a.code = 1;
    a.msg = "x";
    ResultMsg b(std::move(a));
    EXPECT_EQ(b.code, 1);
    EXPECT_EQ(b.msg, "x");
}
