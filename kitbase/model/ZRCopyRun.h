#pragma once

#include "kitbase/model/ZRError.h"

#include <optional>
#include <string>

// One copy of objects (a node's copy, paste or replace, a drive copied off line) is one operation
// for the user. While a run is in force the attributes hand their failed reads to it instead of
// asking about each parameter: the first failure asks once whether to read again, and Cancel ends
// the copy through the progress model's cancel flag, so every copy step stops and the caller drops
// the incomplete copy. A run made while another is in force joins it. An export is such a run too:
// its file is written only from a run that did not fail.
class ZRCopyRun {
public:
    // `operation` names the run in its question ("copy", "export").
    explicit ZRCopyRun(const char* operation = "copy");
    ~ZRCopyRun();
    ZRCopyRun(const ZRCopyRun&) = delete;
    ZRCopyRun& operator=(const ZRCopyRun&) = delete;

    // The run in force, or null.
    static ZRCopyRun* Current();
    // Whether a run in force has ended on a failure: nothing more is read for it.
    static bool Stopped();

    // A value of the copy could not be read for the reason given (already named); the user is asked
    // once. True: read it again. False: the copy has failed.
    bool AskRetry(const std::string& reason);
    // The storage lost its drive and has told the user so: the copy has failed without a question.
    void LinkLost();
    // The storage refused a read for the reason given: the copy has failed without a question, and
    // its owner tells the first reason once.
    void Refused(const ZRError& reason);
    // The copy met a value it could not read and did not read it again.
    bool HasFailed() const;
    // The reason of the first refused read, or null.
    const ZRError* GetRefusal() const;
    // Why the run failed, for its owner's one message: the refusal, the value not read again, or the
    // lost link. Empty while it has not.
    std::string GetFailure() const;

private:
    void Fail(const std::string& why);

    ZRCopyRun* m_pOuter = nullptr;
    const char* m_Operation;
    bool m_bFailed = false;
    std::optional<ZRError> m_Refusal;
    std::string m_Failure;
};
