#include "quorvance/fenwa/FenwaIOUpdateMgr.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/FlagScope.h"
#include "quorvance/fenwa/FenwaAssignmentText.h"

using fenwa::kAssignmentLength;

namespace {

constexpr const char* kNoOutputs = "0000";

// The function code of the output's selection; 0 for "Unassigned", no selection or the
// placeholder of a value no option has.
int32_t CodeOf(const ZRIndexSelection& output) {
    const auto* options = dynamic_cast<const ZRLongOptions*>(output.GetOptions());
    if (!options || !output.IsValid())
        return 0;
    const int32_t code = options->GetData(output.GetValue());
    return code == ZRLongOptions::InvalidValue ? 0 : code;
}

// Selects the index and tells the rows, also for "nothing selected" (which SetValue keeps quiet).
void Select(ZRIndexSelection& output, int index) {
    if (output.GetValue() == index)
        return;
    if (!output.SetValue(index) && index == -1)
        output.Notify(ZRUpdate::ValueChanged);
}

} // namespace

void FenwaIOUpdateMgr::AddString(ZRStringAttribute* parameter) {
    AddParameter(parameter, kNoOutputs);
}

void FenwaIOUpdateMgr::AddOutput(ZRIndexSelection* output) {
    AddMember(output);
}

ZRIndexSelection* FenwaIOUpdateMgr::Output(size_t index) const {
    return static_cast<ZRIndexSelection*>(Member(index));
}

void FenwaIOUpdateMgr::MemberChanged(int n) {
    platform::core::FlagScope raised(m_bUpdating);
    const char c = static_cast<char>('0' + n);
    const int32_t e = CodeOf(*Output(static_cast<size_t>(n - 1)));
    const bool assigned = e >= 1 && static_cast<size_t>(e) <= m_Current.size();
    if (assigned) {
        // The output that carried the function gives it up.
        const int d = fenwa::AssignedNumber(m_Current[static_cast<size_t>(e - 1)], kOutputs);
        if (d != 0 && d != n && static_cast<size_t>(d) <= MemberCount())
            if (ZRIndexSelection* other = Output(static_cast<size_t>(d - 1)))
                Select(*other, 0);
    }
    // Output n gives up what it carried before: every position, so a text that named it twice
    // does not keep a second function on it.
    for (char& ch : m_Current)
        if (ch == c)
            ch = '0';
    if (assigned)
        m_Current[static_cast<size_t>(e - 1)] = c;
    WriteParameters();
}

void FenwaIOUpdateMgr::ParameterChanged(size_t k) {
    platform::core::FlagScope raised(m_bUpdating);
    const std::string text = Parameter(k)->GetAsString();
    bool malformed = false;
    const std::string normalised = fenwa::NormalisedAssignment(text, kNoOutputs, &malformed);
    if (malformed)
        fenwa::ReportMalformedAssignment(Parameter(k)->GetName(), text, normalised);
    m_Current.replace(k * kAssignmentLength, kAssignmentLength, normalised);

    std::vector<int> selected(MemberCount(), 0);
    for (size_t p = 0; p < m_Current.size(); ++p) {
        const int d = fenwa::AssignedNumber(m_Current[p], kOutputs);
        if (d == 0 || static_cast<size_t>(d) > MemberCount() || !Output(static_cast<size_t>(d - 1)))
            continue;
        const auto* options =
            dynamic_cast<const ZRLongOptions*>(Output(static_cast<size_t>(d - 1))->GetOptions());
        int index = -1;
        if (!options || !options->GetIndex(static_cast<int32_t>(p + 1), index))
            index = -1;
        selected[static_cast<size_t>(d - 1)] = index;
    }
    for (size_t i = 0; i < MemberCount(); ++i)
        if (ZRIndexSelection* output = Output(i))
            Select(*output, selected[i]);
}
