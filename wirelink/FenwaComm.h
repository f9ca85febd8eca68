// The Fenwa drives' command protocol.
#pragma once

#include "wirelink/CommandLink.h"
#include "wirelink/LinkSingleton.h"

class FenwaComm : public CommandLink, public LinkSingleton<FenwaComm> {
public:
    // Drive-side refusals; written only when there is one to report.
    enum CommandError {
        NoError = 0,
        DriveEnabled = 1,
        OutOfRange = 2,
        InvalidCommand = 3,
        UnexpectedAck = 4,
        RetriesExhausted = 5,
        // A stop crossed the command and left its answer unknown; it was not sent again.
        NotConfirmed = 6,
    };

    ~FenwaComm() override;

    // A command answered by a status byte.
    void SendAndGetAck(short node, std::string_view command, CommandError& error);
    // A stop: written at once, before what earlier requests are still owed is read.
    void SendStopAndGetAck(short node, std::string_view command, CommandError& error);
    // A command the drive may hear twice (a hold, a stop it was told at once): it waits its turn on
    // the line, and one a stop crossed or whose answer was lost is written again, never left
    // unconfirmed.
    void SendHoldAndGetAck(short node, std::string_view command, CommandError& error);
    // A command answered by a text reply.
    void SendAndGetResponse(short node, std::string_view command, std::string& reply, CommandError& error);
    // A long-running command: acknowledged, then polled until the drive reports it done.
    void SendUntilTOK(short node, std::string_view command, std::string_view data, CommandError& error);

protected:
    FenwaComm() : CommandLink(Dialect::Fenwa) {}

    friend class LinkSingleton<FenwaComm>;
};
