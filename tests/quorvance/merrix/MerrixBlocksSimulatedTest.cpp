// The Merrix motion, I/O and encoder objects attached to a simulated drive through its real storage:
// every request they send, each asked once.
#include "PyrraStorageFixture.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRDigInBankMerrix.h"
#include "quorvance/merrix/ZRDigInMerrix.h"
#include "quorvance/merrix/ZRDigOutBankMerrix.h"
#include "quorvance/merrix/ZREncoderMerrix.h"
#include "quorvance/merrix/ZRDigOutMerrix.h"
#include "quorvance/merrix/ZREncoderOutputMerrix.h"
#include "quorvance/merrix/ZREncodersMerrix.h"
#include "quorvance/merrix/ZRMotion.h"
#include "support/model/TestDevice.h"

#include <map>
#include <memory>
#include <tuple>

namespace unit_MerrixBlocksSimulatedTest {

namespace {

using namespace pyrratest;
using namespace merrix;

class MerrixBlocksSimulated : public PyrraLine {
protected:
    void SetUp() override {
        // The base is set up first, because its storage is handed to the device on the next line.
        PyrraLine::SetUp();
        device.SetStorage(storage.get());
        device.SetVersion(0x20000);
    }
    template <class T> std::unique_ptr<T> Attached(int32_t instance) {
        auto object = std::make_unique<T>();
        object->Init();
        object->Attach(&device, instance);
        return object;
    }
    // Object-service requests by (class, service, instance, attribute).
    std::map<std::tuple<int, int, int, int>, int> Counted(const std::vector<Bytes>& requests) {
        // The first four bytes form the key, so longer requests that agree in them count as the
        // same. Shorter requests are skipped, since r[3] would lie past their end.
        std::map<std::tuple<int, int, int, int>, int> counts;
        for (const Bytes& r : requests)
            if (r.size() >= 4)
                ++counts[{r[0], r[1], r[2], r[3]}];
        return counts;
    }

    // Starts without a storage; SetUp supplies the fixture's before a test attaches anything.
    TestDevice device{nullptr, false};
};

TEST_F(MerrixBlocksSimulated, AttachingAsksEachObjectForItsVersionAndNameOnce) {
    auto motion = Attached<ZRMotion>(-1);
    auto inputs = Attached<ZRDigInBankMerrix>(-1);
    auto outputs = Attached<ZRDigOutBankMerrix>(-1);
    auto encoders = Attached<ZREncodersMerrix>(-1);
    // Sent is read once, after the four attaches, so a request repeated by two of them would show
    // as a count of 2.
    const auto counts = Counted(Sent());
    int gets = 0;
    for (const auto& [request, times] : counts) {
        const auto [cls, service, instance, attribute] = request;
        // Name writes and directory requests use other services and are passed over here.
        if (service != PyrraStorage::kGetAttribute)
            continue;
        // Counts distinct requests, while times holds the repeats. The 33 objects with a version
        // and a name each make 66.
        ++gets;
        EXPECT_EQ(times, 1) << "class " << cls << " instance " << instance << " attribute " << attribute;
        EXPECT_TRUE(attribute == ZRObject::kVersionAttribute || attribute == attr::kName)
            << "no value is read: class " << cls << " attribute " << attribute;
    }
    // Jog, move, cam, gear, ratchet and cam table; 16 inputs, 8 outputs; two encoders and the output.
    EXPECT_EQ(gets, 2 * (6 + 16 + 8 + 3));
    EXPECT_EQ(motion->GetCam()->GetInstance(), 1);
    EXPECT_EQ(encoders->GetMasterEncoder()->GetInstance(), 2);
    EXPECT_EQ(encoders->GetEncoderOutput()->GetInstance(), 1);
    EXPECT_TRUE(sim.HasDirectory(kNode, "Cam.dir"));
    // The drive's empty names became the points' names.
    EXPECT_EQ(sim.Attribute(kNode, kDigInType, 16, attr::kName), Text("Input 16"));
    EXPECT_EQ(sim.Attribute(kNode, kDigOutType, 3, attr::kName), Text("Output 3"));
    EXPECT_EQ(outputs->GetOutput(2)->GetState()->GetName(), "Output 3");
    EXPECT_EQ(inputs->GetInput(0)->GetName().GetValue(), "Input 1");
}

TEST_F(MerrixBlocksSimulated, AnOutputTogglesByItsState) {
    auto outputs = Attached<ZRDigOutBankMerrix>(-1);
    // Index 4 is the output at instance 5, the number expected in the requests below.
    ZRDigOutMerrix* fifth = outputs->GetOutput(4);
    // The state is changed in the simulated drive alone, so Toggle has to ask for it; with 1 there
    // it sends kOff.
    sim.SetLong(kNode, kDigOutType, 5, point::kState, 1);
    // Drops the requests gathered so far, leaving the two from Toggle for the next call.
    Sent();
    EXPECT_TRUE(fifth->Toggle(true));
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 2u) << "the state, then the service";
    EXPECT_EQ(sent[0], (Bytes{kDigOutType, PyrraStorage::kGetAttribute, 5, point::kState}));
    // Of the service request, class, service and instance are compared; the read above is compared
    // whole.
    EXPECT_EQ(sent[1][0], kDigOutType);
    EXPECT_EQ(sent[1][1], point::svc::kOff);
    EXPECT_EQ(sent[1][2], 5);
}

} // namespace

} // namespace unit_MerrixBlocksSimulatedTest
