#pragma once

#include "kitbase/ui/ZRGridRow.h"

#include <memory>
#include <string>

class QAction;
class ZRNodeMgr;

// A push button in column 1 that runs a command of its node manager: a click sends DoCommand, a
// press and a release (the services grid) DoCommand2 with 0 and 1. Off line, a command its owner
// disables stays grey and does nothing.
class ZRCommandRow : public ZRGridRow {
public:
    enum class Kind { Plain, Stop, HoldToRun };
    // DoCommand2's phase when a box opens over a HoldToRun row's hold, or its let-go is kept while
    // the line is busy: the owner writes the command's stop to the drive at once, without waiting
    // for an answer.
    static constexpr unsigned int kStopAtOnce = 2;
    // The owner is not owned; a click needs one. A Stop row's command stops what its window
    // started: a click given while the line is busy is never dropped (platform::ui::MarkStopControl).
    // A HoldToRun row runs while it is held, so letting go of it is such a stop.
    ZRCommandRow(std::string caption, unsigned int command, ZRNodeMgr* owner, Kind kind = Kind::Plain);
    ~ZRCommandRow() override;

    void OnClickedButton(unsigned long column) override;
    void OnLButtonDown(unsigned long column) override;
    void OnLButtonUp(unsigned long column) override;
    // A box opens over the row's hold, or its let-go is kept while the line is busy (kStopAtOnce).
    void StopAtOnce();
    void SetRow(int row) override;

    virtual int LButtonUp(unsigned int flags, const QPoint& point, unsigned int hit);
    using ZRGridRow::Refresh;
    virtual void Refresh();

    const std::string& GetCaption() const { return m_Caption; }
    unsigned int GetCommand() const { return m_Command; }
    ZRNodeMgr* GetOwner() const { return m_pOwner; }
    // What a kept click on a Stop row presses: the button's press, release and click; a HoldToRun
    // row's release lets go of it. Null for a plain row, and for a HoldToRun row's press.
    QAction* GetStopControl(bool release = false) const {
        return m_Kind == Kind::HoldToRun && !release ? nullptr : m_pStop.get();
    }
    bool IsHoldToRun() const { return m_Kind == Kind::HoldToRun; }

private:
    // A Stop row's press is kept while the line is busy: the drive, if it may be moving, is written
    // its stop at once (ZRStorage::StopMotionAtOnce).
    void StopMotionAtOnce();
    // Off line, a command the owner's update rule disables is greyed and does nothing: an off-line
    // drive has nothing to run it on. On line the rules are not asked, as they may read the drive.
    bool IsRefused();

    std::string m_Caption;
    unsigned int m_Command;
    ZRNodeMgr* m_pOwner;
    Kind m_Kind;
    std::unique_ptr<QAction> m_pStop;
};
