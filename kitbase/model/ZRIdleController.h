#pragma once

#include "kitbase/model/ZRMvcModel.h"

#include <functional>

// Turns the application's idle time into idle ticks (reason IdleTick) for its subscribers.
class ZRIdleController : public ZRMvcModel {
public:
    static ZRIdleController* Instance();
    static void DestroyInstance();

    // Sends one tick; answers 1 while anybody is still subscribed after it. Before each
    // subscriber the tick asks giveWay: once it answers true (input waits that goes first, a
    // Stop), the rest of the round waits for the next tick.
    int DoIdle();
    static void SetGiveWay(std::function<bool()> giveWay);

    static ZRIdleController* m_pInstance;

protected:
    ZRIdleController() = default;
    ~ZRIdleController() override = default;
};
