// Command packets over the Halvo link: a transaction number around the caller's command data,
// and the status and data of the reply.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

class HalvoMaster;

class Querin {
public:
    explicit Querin(HalvoMaster* master) : m_master(master) {}

    HalvoMaster* GetHalvoMaster() const { return m_master; }

    // reply must hold 249 bytes (a full link message less the packet header). acts: the drive acts
    // on the request (HalvoMaster::SendAMessage).
    void Encapsulate(unsigned char node, const unsigned char* data, unsigned char length,
                     unsigned char* reply, unsigned short& replyLength, unsigned short& status,
                     bool acts = false);
    void Encapsulate(unsigned char node, const unsigned char* data, unsigned char length);
    // Writes a command (a stop) at once, also between the frames of an exchange in progress
    // (HalvoMaster::WriteAtOnce), under a number of its own; its reply is one the next exchanges
    // drop as an earlier request's.
    // answered hears whether the drive acknowledged its message (HalvoMaster::WriteAtOnce).
    void WriteAtOnce(unsigned char node, const unsigned char* data, unsigned char length,
                     std::function<void(bool)> answered = {});

    // Requests a node is owed: each lets go of something the program opened in the drive (a file
    // handle) and could not close there, or puts right what a step cut off left (a file swap). Kept with the line, not with the drive's storage, which
    // may be gone by the time the drive answers again; the node's next storage sends them.
    using Request = std::vector<unsigned char>;
    void Owe(unsigned char node, Request request);
    // Owed no more: answered, or the drive handed its number out again.
    void Forget(unsigned char node, const Request& request);
    std::vector<Request> Owed(unsigned char node);

    // The reply the drive held for node's last request whose exchange failed once the request was
    // out, collected by the node's next probe (HalvoMaster::TakeHeldReply) and decoded as
    // Encapsulate's: the drive carried the request out, so it is not sent again. False when none
    // came (the drive never took the request, or dropped its reply).
    bool HeldReply(unsigned char node, unsigned char* reply, unsigned short& replyLength, unsigned short& status);
    // What that reply leaves node owed, should it be collected only after the storage that sent
    // the request is gone (a link the user gave up): make builds it from the reply's data (an
    // open's handle to close), or nothing.
    using FromReply = Request (*)(const unsigned char* data, unsigned short length);
    void OweOnReply(unsigned char node, FromReply make);
    // Whether the drive took node's last request whose exchange failed (it acknowledged the message),
    // so it may have acted on it.
    bool FailedRequestTaken(unsigned char node) const;

protected:
    Querin(const Querin&) = default;
    Querin& operator=(const Querin&) = default;

    // Writes the packet header, numbered tns, and data into packet, which holds length + 8 bytes.
    void CreateCommandPacket(unsigned char node, const unsigned char* data, unsigned char length, uint16_t tns,
                             unsigned char* packet) const;

private:
    // Whether answer is plainly the late reply of an earlier request to node, not of request tns;
    // its number is forgotten then, as a reply comes once.
    bool IsLateReply(unsigned char node, uint16_t tns, const unsigned char* answer, int count);
    // Request tns to node went out and its reply was not taken: the drive may still send it.
    void Unanswered(unsigned char node, uint16_t tns);
    // The reply's data and status, as Encapsulate hands them out.
    static void Decode(const unsigned char* answer, unsigned short answerLength, unsigned char* reply,
                       unsigned short& replyLength, unsigned short& status);
    // Takes the reply the master collected for node, when it is the failed request's.
    void Collect(unsigned char node);

    uint16_t m_tns = 0;
    // An earlier request of a drive: one of the last few sent to its node since a reply of that
    // node was last taken, whose own reply was not taken (its exchange failed once the message
    // could have gone out, or wanted no reply). Only a reply that names the node and one of these
    // numbers is dropped: the drives' replies promise status, count and data alone, so any other
    // bytes there are taken.
    std::map<unsigned char, std::deque<uint16_t>> m_unanswered;
    std::map<unsigned char, std::vector<Request>> m_owed;
    // Per node, its last request with a reply whose exchange failed once it was out.
    struct Failed {
        uint16_t tns = 0;
        bool taken = false;
        FromReply make = nullptr;
        bool collected = false;
        std::vector<unsigned char> reply;
        unsigned short status = 0;
    };
    std::map<unsigned char, Failed> m_failed;
    HalvoMaster* m_master;
};
