#pragma once

#include <functional>
#include <string>

class ZRDrive;

namespace tarvik {

// How a node puts a question: the text and the message-box type in, the button pressed out.
using Ask = std::function<int(const std::string& text, unsigned type)>;
// Resets an on-line drive to its factory settings and restarts it once the user agrees; whatever
// was answered, the name is read again (it may have changed on the drive) unless the restart failed.
void FactoryReset(ZRDrive* drive, const Ask& ask);

} // namespace tarvik
