// Failure texts that every protocol on the serial line reports alike.
#pragma once

namespace linktext {
inline constexpr char kNotInitialized[] = "Datalink is not initialized for communication.";
inline constexpr char kTooLong[] = "Message to be sent to Node is too long";
inline constexpr char kNoDriveResponse[] = "No response from drive";
} // namespace linktext
