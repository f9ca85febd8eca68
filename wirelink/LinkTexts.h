// Failure texts that every protocol on the serial line reports alike.
#pragma once

namespace linktext {
inline constexpr char kNotInitialized[] = "Datalink is not initialized for communication.";
inline constexpr char kTooLong[] = "Message to be sent to Node is too long";
inline constexpr char kNoDriveResponse[] = "No response from drive";
// A request a stop crossed whose own answer could not be told from the stop's: it is not sent again.
inline constexpr char kNotConfirmed[] = "The drive did not confirm the command, and it was not sent again after the stop.";
} // namespace linktext
