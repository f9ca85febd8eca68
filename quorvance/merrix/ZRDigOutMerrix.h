#pragma once

#include "quorvance/merrix/MerrixDigitalPoint.h"

class ZRCommand;

// One digital output of a Merrix drive (drive class "Output"), switched on and off by the drive's
// services while the drive is on line.
class ZRDigOutMerrix : public MerrixDigitalPoint {
public:
    ZRDigOutMerrix();
    ~ZRDigOutMerrix() override;

    void Attach(ZRDevice* device, int32_t instance) override;
    // Only the output's own values.
    void Copy(ZRObject* source, bool withChildren) override;
    void Create(ZRDevice* device) override;

    ZRCommand* GetTurnOn() const;
    ZRCommand* GetTurnOff() const;
    // Turns the output off when its state reads on, else on.
    bool Toggle(bool showErrors);

private:
    void EnableCommands();
};
