#pragma once

class ZRDevice;
class ZRObject;

namespace stx {

// The group of the line probes of the families that speak this protocol: each sends the same
// bytes, so either probe hears a drive of either family.
inline constexpr int kLineProbeGroup = 1;

// Ties an on-line device to the drive it serves (servo commands, parameter save, soft enable).
void ServeDrive(ZRDevice& device, ZRObject& drive);

} // namespace stx
