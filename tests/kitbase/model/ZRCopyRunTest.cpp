// A copy from a drive that stops answering is one operation: it asks once, and the answer retries
// the value or ends the copy; nothing it could not read passes as read.
#include "kitbase/model/ZRCopyRun.h"

#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRProgress.h"

#include "support/ModalScript.h"
#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"

#include <gtest/gtest.h>

namespace unit_ZRCopyRunTest {

namespace {

using platform::core::IDCANCEL;
using platform::core::IDNO;
using platform::core::IDRETRY;

// A drive whose reads of the longs fail from the read given on, in one of two ways: refused with
// an error nobody showed yet, or answered false by a storage that lost its drive and said so.
class FailingStorage : public FakeStorage {
public:
    bool ReadLong(int32_t cls, int32_t instance, int32_t attribute, int32_t& value, int size) override {
        ++reads;
        if (failFrom > 0 && reads >= failFrom && (failTimes < 0 || failed < failTimes)) {
            ++failed;
            if (lose) {
                SetBroken(true);
                return false;
            }
            throw ZRError(
                0, "An improperly formatted message was sent to the drive. \nNotify technical support.");
        }
        return FakeStorage::ReadLong(cls, instance, attribute, value, size);
    }
    int reads = 0;
    int failFrom = 0;
    int failTimes = -1;
    int failed = 0;
    bool lose = false;
};

class ZRCopyRunTest : public testing::Test {
protected:
    ZRCopyRunTest() {
        source = std::make_unique<TestObject>(TestObject::kClass, 4);
        source->Init();
        source->SetDevice(&onLine);
        source->SetInstance(1);
        for (int i = 0; i < 4; ++i)
            storage.longs[{TestObject::kClass, 1, TestObject::kFirstLongId + i}] = 10 + i;
        storage.strings[{TestObject::kClass, 1, TestObject::kNameId}] = "Axis";
        storage.strings[{TestObject::kClass, 1, TestObject::kTextId}] = "text";
        target = std::make_unique<TestObject>(TestObject::kClass, 4);
        target->Init();
    }
    ~ZRCopyRunTest() override { ZRProgress::DestroyInstance(); }

    std::vector<int32_t> Copied() {
        std::vector<int32_t> values;
        for (size_t i = 0; i < target->LongCount(); ++i)
            values.push_back(target->Long(i).GetInternalValue());
        return values;
    }

    FailingStorage storage;
    TestDevice onLine{&storage, false};
    std::unique_ptr<TestObject> source;
    std::unique_ptr<TestObject> target;
};

const char* const kCopyQuestion = "Long 1: An improperly formatted message was sent to the drive. \nNotify "
                                  "technical support.\nThe copy is incomplete. Retry?";

TEST_F(ZRCopyRunTest, RetryReadsTheFailedValueAgainAndTheCopyIsWhole) {
    storage.failFrom = 2;
    storage.failTimes = 2;
    ModalScript script;
    script.ExpectMessage(kCopyQuestion, IDRETRY);
    script.ExpectMessage(kCopyQuestion, IDRETRY);
    ZRCopyRun run;
    target->Copy(source.get(), false);
    EXPECT_FALSE(run.HasFailed());
    EXPECT_FALSE(ZRProgress::Instance()->IsCancelled());
    EXPECT_EQ(Copied(), (std::vector<int32_t>{10, 11, 12, 13}));
}

// However many values the drive garbles, the user is asked once, and after Cancel the drive is
// asked nothing more.
TEST_F(ZRCopyRunTest, CancelEndsTheCopyAtTheFirstFailureWithOneQuestion) {
    storage.failFrom = 2;
    ModalScript script;
    script.ExpectMessage(kCopyQuestion, IDCANCEL);
    ZRCopyRun run;
    target->Copy(source.get(), true);
    EXPECT_TRUE(run.HasFailed());
    EXPECT_TRUE(ZRCopyRun::Stopped());
    EXPECT_TRUE(ZRProgress::Instance()->IsCancelled());
    EXPECT_EQ(storage.reads, 2);
    // The value that failed and those after it were never taken.
    EXPECT_EQ(Copied(), (std::vector<int32_t>{10, 0, 0, 0}));
}

// A storage that lost its drive has asked its own Retry question and reported the loss.
TEST_F(ZRCopyRunTest, ALostLinkEndsTheCopyWithoutAnotherQuestion) {
    storage.failFrom = 3;
    storage.lose = true;
    ModalScript script;
    ZRCopyRun run;
    {
        ZRCopyRun nested; // a copy step that makes its own run joins the outer one
        target->Copy(source.get(), false);
        EXPECT_TRUE(nested.HasFailed());
    }
    EXPECT_TRUE(run.HasFailed());
    EXPECT_EQ(storage.reads, 3);
    EXPECT_EQ(Copied(), (std::vector<int32_t>{10, 11, 0, 0}));
}

// Outside a copy, a single read keeps its own question per parameter.
TEST_F(ZRCopyRunTest, ASingleReadStillAsksAboutItsParameter) {
    storage.failFrom = 1;
    ModalScript script;
    script.ExpectMessage("Long 0: An improperly formatted message was sent to the drive. \nNotify technical "
                         "support.\nDo you want to access this parameter in the future?",
                         IDNO);
    EXPECT_FALSE(source->Long(0).Refresh(false));
    EXPECT_FALSE(source->Long(0).IsReadable());
    EXPECT_EQ(ZRCopyRun::Current(), nullptr);
}

} // namespace

} // namespace unit_ZRCopyRunTest
