// The Zelna drives' command protocol: the Fenwa one with NAK, CAN and checksum retries.
#pragma once

#include "wirelink/CommandLink.h"
#include "wirelink/LinkSingleton.h"

class ZelnaComm : public CommandLink, public LinkSingleton<ZelnaComm> {
public:
    // Drive-side refusals; written only when there is one to report.
    enum CommandError {
        NoError = 0,
        DriveEnabled = 1,
        OutOfRange = 2,
        InvalidCommand = 3,
        Cancelled = 4,
        UnexpectedAck = 5,
        ChecksumError = 6,
        // A stop crossed the command and left its answer unknown; it was not sent again.
        NotConfirmed = 7,
    };

    ~ZelnaComm() override;

    void SendAndGetAck(short node, std::string_view command, CommandError& error);
    // A stop: written at once, before what earlier requests are still owed is read.
    void SendStopAndGetAck(short node, std::string_view command, CommandError& error);
    // A command the drive may hear twice (a hold, a stop it was told at once): it waits its turn on
    // the line, and one a stop crossed or whose answer was lost is written again, never left
    // unconfirmed.
    void SendHoldAndGetAck(short node, std::string_view command, CommandError& error);
    void SendAndGetResponse(short node, std::string_view command, std::string& reply, CommandError& error);
    void SendUntilTOK(short node, std::string_view command, std::string_view data, CommandError& error);
    // Writes the text alone, unframed; nothing is read.
    void SendRawData(short node, std::string_view text, CommandError& error);

protected:
    ZelnaComm() : CommandLink(Dialect::Zelna) {}

    friend class LinkSingleton<ZelnaComm>;
};
