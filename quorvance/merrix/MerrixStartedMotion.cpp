/*
 * Sends a motion's stop command at most once per start, clearing the flag before the command runs.
 */
#include "quorvance/merrix/MerrixStartedMotion.h"

#include "kitbase/model/ZRCommand.h"
#include "quorvance/shell/ZRNodeKit.h"

void MerrixStartedMotion::Stop(ZRObject* object, ZRCommand* stop) {
    if (!m_bStarted)
        return;
    m_bStarted = false;
    if (object && stop && nodekit::IsOnLine(object))
        stop->Execute(true);
}
