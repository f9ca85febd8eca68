/*
 * Runs Zelna commands through inherited exchanges and hands refusals back as CommandError.
 * Exchange codes are cast directly, so their numbers must match the enum's. Nothing is caught
 * here, so exceptions reach the caller.
 */
#include "wirelink/ZelnaComm.h"

ZelnaComm::~ZelnaComm() = default;

void ZelnaComm::SendAndGetAck(short node, std::string_view command, CommandError& error) {
    // A 2 becomes OutOfRange; a 0 leaves error untouched, so callers must start it at NoError.
    if (int code = AckExchange(node, command))
        error = static_cast<CommandError>(code);
}

void ZelnaComm::SendStopAndGetAck(short node, std::string_view command, CommandError& error) {
    if (int code = StopExchange(node, command))
        error = static_cast<CommandError>(code);
}

void ZelnaComm::SendHoldAndGetAck(short node, std::string_view command, CommandError& error) {
    if (int code = AckExchange(node, command, true))
        error = static_cast<CommandError>(code);
}

void ZelnaComm::SendAndGetResponse(short node, std::string_view command, std::string& reply,
                                   CommandError& error) {
    if (int code = ResponseExchange(node, command, reply))
        error = static_cast<CommandError>(code);
}

void ZelnaComm::SendUntilTOK(short node, std::string_view command, std::string_view data,
                             CommandError& error) {
    if (int code = UntilTokExchange(node, command, data))
        error = static_cast<CommandError>(code);
}

void ZelnaComm::SendRawData(short node, std::string_view text, CommandError& error) {
    // Cleared before the write, so error is NoError even if RawExchange throws.
    error = NoError;
    RawExchange(node, text);
}
