// The one failure of the communications library, thrown by value and caught by reference.
#pragma once

#include "wirelink/LinkTexts.h"

#include <string>

class ZRCommError {
public:
    enum CommError {
        NodeInactive = 0,
        NotInitialized = 1,
        OpenFailed = 2,
        IoError = 3,
        NoResponse = 4,
        ProtocolError = 5,
        PurgeTimeout = 6,
    };

    // The message is the system's text for the calling thread's last error (errno).
    explicit ZRCommError(CommError code);
    ZRCommError(CommError code, std::string message);
    ZRCommError(const ZRCommError&) = default;
    ZRCommError& operator=(const ZRCommError&) = default;
    virtual ~ZRCommError();

    CommError GetError() const { return m_code; }
    std::string GetMessage() const { return m_message; }
    // A stop written at once crossed the request, which was not written again: what the drive made
    // of it is unknown (linktext::kNotConfirmed).
    bool NotConfirmed() const;

private:
    CommError m_code;
    std::string m_message;
};

// Runs send, and again after the stop while a stop crossed it and repeatable (hearing it twice does
// the drive no harm, as with a read or a stop), up to kCrossedTries times in all. A repeatable
// request was sent again, so it is never told as not confirmed: one that stops crossed every time
// has no answer of its own (kNoOwnAnswer).
inline constexpr int kCrossedTries = 3;
template <class Send> decltype(auto) SendPastStops(bool repeatable, Send&& send) {
    for (int crossed = 1;; ++crossed) {
        try {
            return send();
        } catch (const ZRCommError& error) {
            if (!repeatable || !error.NotConfirmed())
                throw;
            if (crossed == kCrossedTries)
                throw ZRCommError(ZRCommError::ProtocolError, linktext::kNoOwnAnswer);
        }
    }
}
