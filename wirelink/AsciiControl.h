// The ASCII control characters the drive protocols frame their messages with.
#pragma once

namespace ascii {
inline constexpr unsigned char SOH = 0x01, STX = 0x02, ETX = 0x03, EOT = 0x04, ENQ = 0x05, ACK = 0x06,
                               SI = 0x0F, DLE = 0x10, NAK = 0x15, CAN = 0x18, GS = 0x1D, RS = 0x1E, US = 0x1F;
} // namespace ascii
