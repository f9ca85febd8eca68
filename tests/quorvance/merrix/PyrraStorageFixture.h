// A simulated Merrix drive at node 5 on a pseudo-terminal and the storage that talks to it.
#pragma once

#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRProgress.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MerrixDriveSim.h"
#include "wirelink/HalvoMaster.h"
#include "wirelink/Querin.h"
#include "wirelink/SerialComm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pyrratest {

using Bytes = ZRStorage::Bytes;
using wiresim::MerrixDriveSim;

// The ZRError an operation threw; a failure when it threw none.
inline ZRError ErrorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const ZRError& e) {
        return e;
    }
    ADD_FAILURE() << "no ZRError";
    return ZRError(-1, "<none>");
}

inline Bytes Text(const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class PyrraLine : public ::testing::Test {
protected:
    static constexpr uint8_t kNode = 5;

    void SetUp() override {
        port.Init(sim.Path(), 38400);
        HalvoMaster* master = HalvoMaster::Instance();
        master->Init(&port);
        master->RefreshNode(kNode);
        ASSERT_TRUE(master->IsNodeActive(kNode));
        querin = std::make_unique<Querin>(master);
        storage = std::make_unique<PyrraStorage>(querin.get(), kNode);
        sim.ClearRequests();
    }
    void TearDown() override {
        ZRProgress::Instance()->SetCancelled(false);
        storage.reset();
        HalvoMaster::DestroyInstance();
    }

    // The object-service requests the drive took since the last call.
    std::vector<Bytes> Sent() {
        std::vector<Bytes> all = sim.Requests();
        std::vector<Bytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_seen, all.size())),
                                 all.end());
        m_seen = all.size();
        return fresh;
    }

    wiresim::Started<MerrixDriveSim> sim{std::set<uint8_t>{kNode}};
    SerialComm port;
    // Silence lasts seconds of the link's clock: let them pass twenty times as fast.
    FakeClock fast{20};
    std::unique_ptr<Querin> querin;
    std::unique_ptr<PyrraStorage> storage;

private:
    size_t m_seen = 0;
};

} // namespace pyrratest
