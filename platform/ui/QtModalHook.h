// The modal hook that shows real windows: message boxes, dialogs, file, folder and colour pickers and
// text prompts. The program installs it at start; tests and batch modes install their own.
#pragma once

#include "platform/core/Modal.h"

class QWidget;

namespace platform::ui {

class QtModalHook : public core::ModalHook {
public:
    int Run(core::ModalRequest& request) override;
};

// Installs one process-wide QtModalHook; answers the hook it replaced.
core::ModalHook* InstallQtModalHook();

// A question that offers only Yes and No, a box or a dialog, is answered by one of its buttons:
// Escape and its window's close button leave it up, since they would answer No, and a No to saving
// throws the edits away.
void AnswerOnlyByButtons(QWidget* question);

} // namespace platform::ui
