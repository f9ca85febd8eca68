/*
 * Passes each request to the CommandLink exchange that suits its kind of answer and hands a
 * refusal back as a CommandError.
 */
#include "wirelink/FenwaComm.h"

FenwaComm::~FenwaComm() = default;

void FenwaComm::SendAndGetAck(short node, std::string_view command, CommandError& error) {
    // Success leaves error untouched, so a caller must set it to NoError beforehand. The cast
    // needs CommandError to match CommandLink's Fenwa codes: NotConfirmed() gives 6, which becomes
    // NotConfirmed here.
    if (int code = AckExchange(node, command))
        error = static_cast<CommandError>(code);
}

void FenwaComm::SendStopAndGetAck(short node, std::string_view command, CommandError& error) {
    if (int code = StopExchange(node, command))
        error = static_cast<CommandError>(code);
}

void FenwaComm::SendHoldAndGetAck(short node, std::string_view command, CommandError& error) {
    if (int code = AckExchange(node, command, true))
        error = static_cast<CommandError>(code);
}

void FenwaComm::SendAndGetResponse(short node, std::string_view command, std::string& reply,
                                   CommandError& error) {
    // A reply that is just BSY comes back as 4, hence UnexpectedAck.
    if (int code = ResponseExchange(node, command, reply))
        error = static_cast<CommandError>(code);
}

void FenwaComm::SendUntilTOK(short node, std::string_view command, std::string_view data,
                             CommandError& error) {
    if (int code = UntilTokExchange(node, command, data))
        error = static_cast<CommandError>(code);
}
