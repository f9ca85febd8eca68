/*
 * Runs a table of file names through ZRValFileNameLength with limits of 1 and 8 characters; an
 * extension that matches the expected one is left out of the count.
 */
#include "quorvance/shell/ZRValFileNameLength.h"
#include "kitbase/model/ZRStringAttribute.h"

#include <gtest/gtest.h>

namespace unit_ZRValFileNameLengthTest {

TEST(ZRValFileNameLength, MeasuresTheNameWithoutTheExpectedExtension) {
    struct {
        const char* extension;
        const char* text;
        const char* message; // empty: passes
    } cases[] = {
        {"c", "abcdefgh.c", ""},
        {"c", "abcdefghi.c", "Cannot be more than 8 characters"},
        {"c", "abcdefgh.h", "Cannot be more than 8 characters"}, // another extension is measured whole
        {"c", "ABC.C", ""},                                      // case-sensitive: measured whole, 5
        {"c", ".c", "Cannot be less than 1 characters"},
        {"", "abcdefgh", ""},
        {"", "abcdefghi", "Cannot be more than 8 characters"},
        {"", "abcdef.x", ""},
        {"prj", "main.prj", ""},
    };
    // The attribute is there to hold the candidate text, and it is built without a device.
    ZRDevice* device = nullptr;
    for (const auto& c : cases) {
        ZRStringAttribute name(device, 0, NoPadding, ' ');
        auto owned = std::make_unique<ZRValFileNameLength>(c.extension, 8, 1);
        // The attribute takes ownership on the move below, so the plain pointer is fetched first;
        // it stays valid while name lives.
        ZRValFileNameLength* validation = owned.get();
        name.SetLengthValidation(std::move(owned));
        name.SetTestString(c.text);
        std::string message;
        // The result and the message must agree: Test passes exactly where the table expects an
        // empty message. For ".c" nothing remains once the extension is removed, hence the lower
        // limit.
        EXPECT_EQ(validation->Test(message), *c.message == '\0') << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
}

} // namespace unit_ZRValFileNameLengthTest
