// A project with one Zelna drive on a simulated line at node 3, and what its motion commands were.
#pragma once

#include "../shell/ProjectFixture.h"

#include "quorvance/zelna/ZelnaIndexNodeMgr.h"
#include "quorvance/zelna/ZelnaNodeMgr.h"
#include "tests/support/wire/FakeClock.h"
#include "tests/support/wire/MixedLineSim.h"

#include <set>
#include <string>
#include <vector>

// Base for tests that need a Zelna drive on line. ScanZelna is to run first, since the other
// helpers work on the node it returns or on the traffic that follows.
class ZelnaLineFixture : public ProjectFixture {
protected:
    using Strings = std::vector<std::string>;
    static constexpr uint8_t kNode = 3;

    // The scan is narrowed to one family and one address, from and to both being 3. Null comes
    // back when nothing was found or the node under the on-line item is of another type.
    ZelnaNodeMgr* ScanZelna() {
        ZRObject* drive = ScanNode(line.Path(), kNode, [](ZRScanSettings& scan) {
            scan.scanZelna = 1;
            scan.zelnaFrom = scan.zelnaTo = kNode;
        });
        return drive ? dynamic_cast<ZelnaNodeMgr*>(NodeUnder(App().GetOnLineItem(), drive)) : nullptr;
    }
    // Returns the first index node below the drive, or null if it has none.
    ZelnaIndexNodeMgr* IndexNode(ZRNodeMgr& drive) {
        for (ZRNodeMgr* node : NodesBelow(drive))
            if (auto* index = dynamic_cast<ZelnaIndexNodeMgr*>(node))
                return index;
        return nullptr;
    }
    // The drive's jog, servo and index commands since the last call.
    Strings Motion() {
        Strings texts;
        const std::vector<wiresim::CommandRequest> requests = line.Zelna().Requests();
        for (size_t i = m_Seen; i < requests.size(); ++i) {
            const std::string& command = requests[i].command;
            if (requests[i].node == kNode &&
                (command.starts_with("JOG") || command.starts_with("SVRO") || command.starts_with("XCE")))
                texts.push_back(command);
        }
        // The mark moves past filtered requests too, so the next call starts at the first request
        // not yet looked at.
        m_Seen = requests.size();
        return texts;
    }

    wiresim::Started<wiresim::MixedLineSim> line{std::set<uint8_t>{}, std::set<uint8_t>{},
                                                 std::set<uint8_t>{kNode}};
    FakeClock fast{20};

private:
    size_t m_Seen = 0;
};
