#pragma once

class ZRCommand;
class ZRObject;

// Motion a node started (from its window or its menu) and has not ended since. It is ended once, when
// the node's window closes or the node goes; a drive that is not on line, its link lost, is sent
// nothing more, and the Output window tells the user that the motion was not stopped. Every family's
// stops tell a lost drive the same way (ReportNotSent).
class ZRStartedMotion {
public:
    void Started() { m_bStarted = true; }
    void Ended() { m_bStarted = false; }
    bool IsStarted() const { return m_bStarted; }
    // Runs the stop on the object while motion is started and its drive on line; forgets it in any case.
    // caption names the stop in the Output window's line when the drive was lost.
    // True when the drive took the stop.
    bool Stop(ZRObject* object, ZRCommand* stop, const char* caption = "Stop");
    // For a node whose stop is not one command: forgets the motion and, when it was started and the
    // object's drive was lost, tells the user (ReportNotSent) and answers true. Otherwise the caller
    // sends its stop.
    bool EndLost(ZRObject* object, const char* caption);

    // Whether the object's drive lost its link for good: nothing more is sent to it.
    static bool IsLost(ZRObject* object);
    // When the object's drive was lost, writes "<drive>: <caption> was not sent, the drive was lost."
    // in the Output window and answers true, after writing the stop of motion the drive may still run
    // (ZRStorage::StopMotionAtOnce); otherwise does nothing.
    static bool ReportNotSent(ZRObject* object, const char* caption);

private:
    bool m_bStarted = false;
};
