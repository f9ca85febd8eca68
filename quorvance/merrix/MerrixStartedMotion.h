#pragma once

class ZRCommand;
class ZRObject;

// Motion a node started (from its window or its menu) and has not ended since. It is ended once, when
// the node's window closes or the node goes; a drive that is not on line, its link lost, is sent
// nothing more.
class MerrixStartedMotion {
public:
    void Started() { m_bStarted = true; }
    void Ended() { m_bStarted = false; }
    bool IsStarted() const { return m_bStarted; }
    // Runs the stop on the object while motion is started and its drive on line; forgets it in any case.
    void Stop(ZRObject* object, ZRCommand* stop);

private:
    bool m_bStarted = false;
};
