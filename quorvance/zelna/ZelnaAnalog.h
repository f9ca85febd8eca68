#pragma once

#include "quorvance/zelna/ZelnaTableBlock.h"

#include <array>

class ZelnaCommand;

// A Zelna drive block: the analog command input (velocity and current scale, offsets, deadband) and
// the drive commands that remove or trim the input offsets.
class ZelnaAnalog : public ZelnaTableBlock {
public:
    static constexpr int kCommandCount = 8;

    ZelnaAnalog();
    ~ZelnaAnalog() override;

    // The rows, then the commands in their list order.
    void Init() override;

    ZRAttribute* GetVelocityCommand() const;
    ZRAttribute* GetCurrentCommand() const;

private:
    std::array<std::unique_ptr<ZelnaCommand>, kCommandCount> m_Commands;
};
