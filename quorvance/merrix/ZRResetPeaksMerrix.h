#pragma once

#include "kitbase/model/ZRBaseCommand.h"

class ZRObject;

// Resets the peak loads of a Merrix drive's four sequencer frames; the drive hands it to its monitor,
// whose reset-peaks button runs it.
class ZRResetPeaksMerrix : public ZRBaseCommand {
public:
    static constexpr const char* kOffLine = "The drive is off-line";

    ZRResetPeaksMerrix() = default;
    ~ZRResetPeaksMerrix() override = default;

    // False without a drive; off line says so and answers false; otherwise runs each frame's reset in
    // frame order with the flag and answers true.
    bool Execute(bool showErrors) override;

    // The drive whose frames it resets (not owned).
    void SetDrive(ZRObject* drive) { m_pDrive = drive; }
    ZRObject* GetDrive() const { return m_pDrive; }

private:
    ZRObject* m_pDrive = nullptr;
};
