// Failure texts that every protocol on the serial line reports alike.
#pragma once

namespace linktext {
inline constexpr char kNotInitialized[] = "Datalink is not initialized for communication.";
inline constexpr char kTooLong[] = "Message to be sent to Node is too long";
inline constexpr char kNoDriveResponse[] = "No response from drive";
// A request a stop crossed whose own answer could not be told from the stop's: it is not sent again.
inline constexpr char kNotConfirmed[] = "The drive did not confirm the command, and it was not sent again after the stop.";
// A request the drive may hear twice, sent again past each stop that crossed it, none of whose
// answers could be told for its own.
inline constexpr char kNoOwnAnswer[] =
    "Stops kept crossing the command; it was sent again each time, and no answer was its own.";
} // namespace linktext
