/*
 * Appends a titled text block to a report, naming for each bit field the entries whose bits are
 * set in its value.
 */
#include "quorvance/shell/ZRIoReport.h"

#include "kitbase/model/ZRLongBitField.h"

namespace nodekit {

void ReportAssignments(std::string& text, const char* title,
                       std::initializer_list<ZRLongBitField*> assignments) {
    text += title;
    text += ":\r\n";
    // The pointers are used unchecked, so none may be null.
    for (ZRLongBitField* assignment : assignments) {
        assignment->Refresh(false);
        // One shared bit is enough for a match: a value of 5 lists codes 1 and 4 but not 2.
        const auto value = static_cast<uint32_t>(assignment->GetValue());
        std::string lines;
        // The entry of code 0 never matches: an empty assignment reports "Unassigned".
        for (int i = 0; i < static_cast<int>(assignment->GetStrings().size()); ++i)
            if (static_cast<uint32_t>(assignment->GetDataCode(i)) & value)
                lines += "         " + assignment->GetIndexedString(i) + "\r\n";
        text += "      " + assignment->GetName() + ":\r\n";
        text += lines.empty() ? std::string("         Unassigned\r\n") : lines;
    }
    text += "\r\n";
}

} // namespace nodekit
