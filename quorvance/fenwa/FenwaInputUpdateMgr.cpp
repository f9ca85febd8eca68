/*
 * Translates between the function bits of each digital input and one assignment text in which
 * every function has a single character. A changed input goes through MemberChanged, which works
 * on a copy of the text, takes functions away from other inputs, asks before a function becomes
 * always on, and then writes the parameters. A changed parameter goes through ParameterChanged,
 * which replaces its four characters and rebuilds every input. Both rely on m_Default having the
 * same layout as m_Current, so parameters must be registered in text order.
 */
#include "quorvance/fenwa/FenwaInputUpdateMgr.h"

#include "kitbase/model/ZRLongBitField.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/stx/StxAssignmentText.h"

using stx::kAssignmentLength;

void FenwaInputUpdateMgr::AddString(ZRStringAttribute* parameter, const std::string& defaultText) {
    // The default is normalised first, since it then serves as the fallback for the parameter's
    // own text and for later malformed ones.
    const std::string fallback = stx::NormalisedAssignment(defaultText, "0000");
    m_Default += fallback;
    AddParameter(parameter, stx::NormalisedAssignment(parameter->GetAsString(), fallback));
}

void FenwaInputUpdateMgr::AddInput(ZRLongBitField* input) {
    AddMember(input);
}

ZRLongBitField* FenwaInputUpdateMgr::Input(size_t index) const {
    return static_cast<ZRLongBitField*>(Member(index));
}

std::string FenwaInputUpdateMgr::TextOf(size_t k, bool report) {
    const std::string fallback = m_Default.substr(k * kAssignmentLength, kAssignmentLength);
    const std::string text = Parameter(k)->GetAsString();
    bool malformed = false;
    std::string normalised = stx::NormalisedAssignment(text, fallback, &malformed);
    if (malformed && report)
        stx::ReportMalformedAssignment(Parameter(k)->GetName(), text, normalised);
    return normalised;
}

std::string FenwaInputUpdateMgr::FunctionName(size_t p) const {
    const int32_t code = static_cast<int32_t>(uint32_t{1} << p);
    for (size_t i = 0; i < MemberCount(); ++i)
        if (ZRLongBitField* input = Input(i); input && input->GetIndex(code) >= 0)
            return input->GetIndexedString(input->GetIndex(code));
    return {};
}

// Example: the default is "8000", the text "2100", and input 2 changes from bit 0 to bit 1.
// Position 0 returns to '8', input 1 loses bit 1, and the copy becomes "8200". Position 0 is newly
// '8', so the user is asked before anything is stored.
void FenwaInputUpdateMgr::MemberChanged(int n) {
    if (!ReadParameters(n))
        return;
    std::string work;
    {
        platform::core::FlagScope raised(m_bUpdating);
        const char c = static_cast<char>('0' + n);
        work = m_Current;
        // Input n lets go of every function it drove.
        for (size_t p = 0; p < work.size(); ++p)
            if (work[p] == c)
                work[p] = m_Default[p];
        ZRLongBitField* input = Input(static_cast<size_t>(n - 1));
        const auto value = static_cast<uint32_t>(input->GetValue());
        for (int32_t e = 1; e < input->GetSize(); ++e) {
            // An entry counts only if its code is not zero and all its bits are set in the input's
            // value.
            const auto code = static_cast<uint32_t>(input->GetDataCode(e));
            if (code == 0 || (value & code) != code)
                continue;
            const auto p = static_cast<size_t>(ZRLongBitField::GetBitPosition(static_cast<int32_t>(code)));
            if (p >= work.size())
                continue;
            // Another input that drove the function loses it.
            const int d = stx::AssignedNumber(work[p], kInputs);
            if (d != 0 && d != n && static_cast<size_t>(d) <= MemberCount()) {
                if (ZRLongBitField* other = Input(static_cast<size_t>(d - 1)))
                    other->SetValue(static_cast<int32_t>(static_cast<uint32_t>(other->GetValue()) & ~code));
            }
            work[p] = c;
        }
        for (size_t p = 0; p < work.size(); ++p) {
            // Only functions that become always on through this change are asked about; those
            // already at '8' pass silently.
            if (work[p] != '8' || m_Current[p] == '8')
                continue;
            const std::string name = FunctionName(p);
            const std::string question = platform::core::Format(
                "Removing \"%s\" from selections. This will cause the %s to ALWAYS be ON.\n Are you sure you "
                "want to do this?",
                name.c_str(), name.c_str());
            if (platform::core::MessageBox(question, {},
                                           platform::core::MB_OKCANCEL | platform::core::MB_ICONWARNING) !=
                platform::core::IDOK) {
                // An empty copy marks the refusal: m_Current and the parameters stay untouched,
                // but other inputs may already have lost bits, which RebuildInputs restores.
                work.clear();
                break;
            }
        }
        if (!work.empty()) {
            m_Current = work;
            WriteParameters();
        }
    }
    // Cancelled: the inputs show the unchanged assignment again.
    if (work.empty())
        RebuildInputs();
}

void FenwaInputUpdateMgr::ParameterChanged(size_t k) {
    const std::string text = TextOf(k, true);
    m_Current.replace(k * kAssignmentLength, kAssignmentLength, text);
    RebuildInputs();
}

void FenwaInputUpdateMgr::RebuildInputs() {
    platform::core::FlagScope raised(m_bUpdating);
    std::vector<uint32_t> values(MemberCount(), 0);
    // The codes are 32-bit masks, so a position of 32 or more has no bit, and shifting by it would
    // be undefined.
    for (size_t p = 0; p < m_Current.size() && p < 32; ++p) {
        const int d = stx::AssignedNumber(m_Current[p], kInputs);
        if (d == 0 || static_cast<size_t>(d) > MemberCount() || !Input(static_cast<size_t>(d - 1)))
            continue;
        const uint32_t code = uint32_t{1} << p;
        // A function missing from the input's table is left out of its value, though the text
        // still names that input.
        if (Input(static_cast<size_t>(d - 1))->GetIndex(static_cast<int32_t>(code)) >= 0)
            values[static_cast<size_t>(d - 1)] |= code;
    }
    for (size_t i = 0; i < MemberCount(); ++i)
        if (ZRLongBitField* input = Input(i))
            input->SetValue(static_cast<int32_t>(values[i]));
}
