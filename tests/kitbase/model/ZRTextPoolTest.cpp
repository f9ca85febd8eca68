#include "kitbase/model/ZRTextPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The pool finds a text by where it lies only as a hint: a buffer that holds another text at the
// same place later gets that text, and equal texts from different places share one copy.
TEST(ZRTextPool, ABufferReusedForAnotherTextGetsThatText) {
    char buffer[32];
    std::strcpy(buffer, "Velocity Limit");
    const std::string& first = ZRTextPool::Intern(buffer);
    std::strcpy(buffer, "Velocity Limeh");
    const std::string& second = ZRTextPool::Intern(buffer);
    EXPECT_EQ(first, "Velocity Limit");
    EXPECT_EQ(second, "Velocity Limeh");
    std::strcpy(buffer, "Short");
    EXPECT_EQ(ZRTextPool::Intern(buffer), "Short");

    const std::string copy = "Velocity Limit";
    EXPECT_EQ(&ZRTextPool::Intern(copy), &first);
    EXPECT_EQ(&ZRTextPool::Intern(""), &ZRTextPool::Empty());
}
