/*
 * Checks the text looked up for a drive fault number against a table of expected wordings.
 */
#include "quorvance/online/ZROnLineStorage.h"

#include <gtest/gtest.h>

namespace unit_ZROnLineStorageTest {

TEST(ZROnLineStorage, FaultTextsByNumber) {
    // Gaps such as 38, 100 to 254 as sampled, and -1 expect the fallback text, while 255 has its
    // own.
    const struct {
        int number;
        const char* text;
    } cases[] = {
        {0, "No Drive Error"},
        {29, "Excessive Interpolated Feedback Frequency"},
        {32, "Excessive Interpolated Feedback Frequency"},
        {55, "User Parameter Memory Corrupted"},
        {60, "Manufacturing Parameter Area Unitialized"},
        {82, "Processory Bus Error"},
        {93, "DeviceNet(TM) Serial Number Uniitialized"},
        {99, "Processor Illegal Instruction"},
        {38, "Unrecognized Error"},
        {100, "Unrecognized Error"},
        {101, "Unrecognized Error"},
        {254, "Unrecognized Error"},
        {-1, "Unrecognized Error"},
        {255, "Drive Ready"},
    };
    // A mismatch doesn't end the loop; the streamed number identifies the row, since 29 and 32
    // share a text.
    for (const auto& c : cases)
        EXPECT_EQ(ZROnLineStorage::GetFaultText(c.number), c.text) << c.number;
}

} // namespace unit_ZROnLineStorageTest
