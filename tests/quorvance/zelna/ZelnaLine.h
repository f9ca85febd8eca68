// A line of simulated Zelna drives (nodes 1 and 2) and the storage of the drive at node 1.
#pragma once

#include "kitbase/model/ZRError.h"
#include "quorvance/zelna/ZelnaStorage.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/ZelnaDriveSim.h"
#include "wirelink/SerialComm.h"
#include "wirelink/ZelnaComm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ZelnaLine : public ::testing::Test {
protected:
    void SetUp() override {
        port.Init(sim.Path(), 38400);
        comm = ZelnaComm::Instance();
        comm->Init(&port);
        storage = std::make_unique<ZelnaStorage>(comm, 1);
    }
    void TearDown() override {
        storage.reset();
        ZelnaComm::DestroyInstance();
    }

    // The command texts (data included) the drives received since the last call.
    std::vector<std::string> Sent() {
        std::vector<std::string> texts;
        std::vector<wiresim::CommandRequest> requests = sim.Requests();
        for (size_t i = m_seen; i < requests.size(); ++i)
            texts.push_back(requests[i].command);
        m_seen = requests.size();
        return texts;
    }

    wiresim::Started<wiresim::ZelnaDriveSim> sim{std::set<uint8_t>{1, 2}};
    SerialComm port;
    // Silence lasts seconds of the link's clock: let them pass twenty times as fast.
    FakeClock fast{20};
    ZelnaComm* comm = nullptr;
    std::unique_ptr<ZelnaStorage> storage;

private:
    size_t m_seen = 0;
};
