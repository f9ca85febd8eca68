#include "quorvance/stx/StxIOUpdateMgr.h"

#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "platform/core/FlagScope.h"
#include "quorvance/stx/StxAssignmentText.h"

using stx::kAssignmentLength;

namespace {

constexpr const char* kNoOutputs = "0000";

// The function code of the selection; 0 for "Unassigned", no selection or the
// placeholder of a value no option has.
int32_t CodeOf(const ZRIndexSelection& output) {
    const auto* options = dynamic_cast<const ZRLongOptions*>(output.GetOptions());
    if (!options || !output.IsValid())
        return 0;
    const int32_t code = options->GetData(output.GetValue());
    return code == ZRLongOptions::InvalidValue ? 0 : code;
}

// Selects the index and tells the rows, also for "nothing selected" (which SetValue keeps quiet).
void StxIOUpdateMgrSelect(ZRIndexSelection& output, int index) {
    if (output.GetValue() == index)
        return;
    if (!output.SetValue(index) && index == -1)
        output.Notify(ZRUpdate::ValueChanged);
}

} // namespace

void StxIOUpdateMgr::AddString(ZRStringAttribute* parameter, const std::string& defaults) {
    const std::string fallback = stx::NormalisedAssignment(defaults, kNoOutputs);
    m_Default += fallback;
    // From what the parameter holds: a change made before the parameters are read must not write
    // "0000" over the initial assignments.
    AddParameter(parameter, stx::NormalisedAssignment(parameter->GetAsString(), fallback));
}

void StxIOUpdateMgr::AddSelection(ZRIndexSelection* selection) {
    AddMember(selection);
}

ZRIndexSelection* StxIOUpdateMgr::Selection(size_t index) const {
    return static_cast<ZRIndexSelection*>(Member(index));
}

void StxIOUpdateMgr::MemberChanged(int n) {
    if (!ReadParameters(n))
        return;
    const int count = static_cast<int>(MemberCount());
    const char c = stx::AssignmentChar(n);
    {
        platform::core::FlagScope raised(m_bUpdating);
        const int32_t e = CodeOf(*Selection(static_cast<size_t>(n - 1)));
        const bool assigned = e >= 1 && static_cast<size_t>(e) <= m_Current.size();
        if (assigned) {
            // The selection that carried the function gives it up.
            const int d = stx::AssignedNumber(m_Current[static_cast<size_t>(e - 1)], count);
            if (d != 0 && d != n)
                if (ZRIndexSelection* other = Selection(static_cast<size_t>(d - 1)))
                    StxIOUpdateMgrSelect(*other, 0);
        }
        // Selection n gives up what it carried before, every position (a text that named it twice
        // must not keep a second function on it); each position returns to its own default.
        for (size_t p = 0; p < m_Current.size(); ++p)
            if (m_Current[p] == c)
                m_Current[p] = p < m_Default.size() ? m_Default[p] : '0';
        if (assigned)
            m_Current[static_cast<size_t>(e - 1)] = c;
        WriteParameters();
    }
    // The selections follow what the parameters hold now, a refused write included.
    for (size_t k = 0; k < ParameterCount(); ++k)
        if (Parameter(k))
            ParameterChanged(k);
}

void StxIOUpdateMgr::ParameterChanged(size_t k) {
    platform::core::FlagScope raised(m_bUpdating);
    const std::string text = Parameter(k)->GetAsString();
    const std::string fallback = m_Default.substr(k * kAssignmentLength, kAssignmentLength);
    bool malformed = false;
    const std::string normalised = stx::NormalisedAssignment(text, fallback, &malformed);
    if (malformed)
        stx::ReportMalformedAssignment(Parameter(k)->GetName(), text, normalised);
    m_Current.replace(k * kAssignmentLength, kAssignmentLength, normalised);

    const int count = static_cast<int>(MemberCount());
    std::vector<int> selected(MemberCount(), 0);
    for (size_t p = 0; p < m_Current.size(); ++p) {
        const int d = stx::AssignedNumber(m_Current[p], count);
        if (d == 0 || !Selection(static_cast<size_t>(d - 1)))
            continue;
        const auto* options =
            dynamic_cast<const ZRLongOptions*>(Selection(static_cast<size_t>(d - 1))->GetOptions());
        int index = -1;
        if (!options || !options->GetIndex(static_cast<int32_t>(p + 1), index))
            index = -1;
        selected[static_cast<size_t>(d - 1)] = index;
    }
    for (size_t i = 0; i < MemberCount(); ++i)
        if (ZRIndexSelection* selection = Selection(i))
            StxIOUpdateMgrSelect(*selection, selected[i]);
}
