// The fixture ladder over a family's traits (see TarvikTraits.h and its siblings), first rung: the
// family's simulated line behind the real serial port and link, and the storage and on-line device
// of the drive at node 1.
#pragma once

#include "kitbase/model/ZRError.h"
#include "tests/support/wire/CommandDriveSim.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/PtySimulator.h"
#include "wirelink/SerialComm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The command texts (data included) a command-driven simulator's drives received since the mark,
// only the node's when one is given; moves the mark on.
template <class Sim> std::vector<std::string> CommandsSince(const Sim& sim, size_t& mark, int node = -1) {
    std::vector<std::string> texts;
    const auto requests = sim.Requests();
    for (size_t i = mark; i < requests.size(); ++i)
        if (node < 0 || requests[i].node == node)
            texts.push_back(requests[i].command);
    mark = requests.size();
    return texts;
}

template <class Traits> class DriveLine {
public:
    static constexpr uint8_t kLineNode = 1;

    void OpenLine() {
        port.Init(sim.Path(), 38400);
        comm = Traits::Link::Instance();
        comm->Init(&port);
        storage = std::make_unique<typename Traits::Storage>(comm, kLineNode);
        device.SetStorage(storage.get());
        device.SetOffLine(false);
    }
    void CloseLine() {
        storage.reset();
        Traits::Link::DestroyInstance();
    }

    // The command texts (data included) the drives received since the last call.
    std::vector<std::string> Sent() { return CommandsSince(sim, m_seen); }
    // The drives answer every request with its command and this reply text.
    void AnswerWith(const std::string& reply) {
        sim.SetHandler([reply](const wiresim::CommandRequest& r) -> std::optional<wiresim::CommandAnswer> {
            return wiresim::CommandAnswer::Text("#" + r.command.substr(0, 3) + reply);
        });
    }

    wiresim::Started<typename Traits::Sim> sim{Traits::LineNodes()};
    SerialComm port;
    // Silence lasts seconds of the link's clock: let them pass twenty times as fast.
    FakeClock fast{20};
    typename Traits::Link* comm = nullptr;
    std::unique_ptr<typename Traits::Storage> storage;
    typename Traits::Device device;

private:
    size_t m_seen = 0;
};

// The line open for the whole test.
template <class Traits> class DriveLineTest : public ::testing::Test, public DriveLine<Traits> {
protected:
    void SetUp() override { this->OpenLine(); }
    void TearDown() override { this->CloseLine(); }
};
