/*
 * Keeps the unit of an analog output's scale in step with its mode and source. Init looks up three
 * attributes by row position and observes the mode and the source; a value change of either
 * reaches OnUpdate, which calls ApplyScaleUnits. That looks the source up among the channels of
 * the drive's oscilloscope, found through the parent chain, and rewrites the scale's unit text.
 * The observed pointers are cleared when their attributes are destroyed, so they may be null after
 * Init.
 */
#include "quorvance/merrix/MerrixAnaOut.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRScope.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUnits.h"
#include "kitbase/model/ZRUpdate.h"
#include "quorvance/merrix/MerrixIds.h"

namespace {

using namespace merrix;
using K = AttrKind;
using L = AttrList;

constexpr uint32_t kMerrixAnaOutObjectVersion = 4;

// Blank-padded, so the unit column keeps its width whichever text it shows.
const std::string kPlainVolts = "Volts" + std::string(27, ' ');
// Init shows this text until the first value change of mode or source picks another.
const std::string kStartVolts = "Volts" + std::string(24, ' ');

// Positions in the table below, which Init passes to At. The first five rows must keep this order,
// or the wrong attributes are observed and later cast to the wrong type.
enum MerrixAnaOutRow : size_t { kModeRow, kScaleRow, kOffsetRow, kManualValueRow, kSourceRow };

constexpr AttrRow kMerrixAnaOutRows[] = {
    {.name = "Mode",
     .kind = K::Bool,
     .id = merrix::anaout::kMode,
     .firstVersion = 2,
     .falseText = "Manual",
     .trueText = "Auto"},
    {.name = "Scale", .kind = K::Float, .id = merrix::anaout::kScale, .initial = 1},
    {.name = "Offset", .kind = K::Float, .id = merrix::anaout::kOffset, .units = "Volts"},
    {.name = "Manual Value", .kind = K::Float, .id = merrix::anaout::kManualValue, .units = "Volts"},
    {.name = "Source", .kind = K::Ulong, .id = merrix::anaout::kSource, .firstVersion = 2, .dataSize = 3},
    {.name = "Output",
     .kind = K::Float,
     .id = merrix::anaout::kOutput,
     .list = L::Status,
     .units = "Volts",
     .firstVersion = 2,
     .flags = kReadOnly},
    {.name = "Trim Gain",
     .kind = K::Float,
     .id = merrix::anaout::kTrimGain,
     .list = L::Status,
     .initial = 1,
     .firstVersion = 4,
     .flags = kReadOnly},
    {.name = "Trim Offset",
     .kind = K::Float,
     .id = merrix::anaout::kTrimOffset,
     .list = L::Status,
     .units = "Volts",
     .firstVersion = 4,
     .flags = kReadOnly},
};

// The oscilloscope of the drive that holds the output's bank.
ZRScope* ScopeOf(ZRObject* output) {
    // Climbs two levels, from output to bank to drive, so an output that is not in the tree yet
    // gives null.
    ZRObject* bank = output->GetParent();
    ZRObject* drive = bank ? bank->GetParent() : nullptr;
    if (!drive)
        return nullptr;
    for (ZRObject* child : drive->GetChildren())
        if (child->GetClass() == kScopeType)
            if (auto* scope = dynamic_cast<ZRScope*>(child))
                return scope;
    return nullptr;
}

} // namespace

MerrixAnaOut::MerrixAnaOut()
    : MerrixBlock(kAnalogOutType, kMerrixAnaOutObjectVersion, "", kMerrixAnaOutRows) {}

MerrixAnaOut::~MerrixAnaOut() {
    // The pointer is null here if Init never ran or if the attribute announced its own end first.
    if (m_pMode)
        m_pMode->RemoveObserver(this);
    if (m_pSource)
        m_pSource->RemoveObserver(this);
}

void MerrixAnaOut::Init() {
    MerrixBlock::Init();
    m_pMode = At(kModeRow);
    m_pScale = At(kScaleRow);
    m_pSource = At(kSourceRow);
    m_pScale->SetUnits(kStartVolts);
    m_pMode->AddObserver(this);
    m_pSource->AddObserver(this);
}

void MerrixAnaOut::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    // Dropping the pointer keeps the destructor and ApplyScaleUnits from touching a dead
    // attribute.
    if (subject == m_pSource && reason == ZRUpdate::Destroying) {
        m_pSource->RemoveObserver(this);
        m_pSource = nullptr;
        return;
    }
    if (subject == m_pMode && reason == ZRUpdate::Destroying) {
        m_pMode->RemoveObserver(this);
        m_pMode = nullptr;
        return;
    }
    if (subject == m_pSource && reason == ZRUpdate::UnitsChanged) {
        // Observers of the output hear a new unit of the source as a value change of the output
        // itself.
        Notify(ZRUpdate::ValueChanged);
        return;
    }
    if (reason == ZRUpdate::ValueChanged && (subject == m_pSource || subject == m_pMode))
        ApplyScaleUnits();
}

ZRChannelOptionList* MerrixAnaOut::GetChannelOptionList() {
    ZRScope* scope = ScopeOf(this);
    return scope ? scope->GetChannelOptionList() : nullptr;
}

void MerrixAnaOut::ApplyScaleUnits() {
    if (!m_pMode || !m_pSource)
        return;
    ZRUnits* units = nullptr;
    // True is "Auto". This cast and the one for the source rely on the Bool and Ulong kinds that
    // the table gives these rows.
    if (static_cast<ZRBoolAttribute*>(m_pMode)->GetValue()) {
        ZRChannelOptionList* options = GetChannelOptionList();
        ZRChannelOption* option =
            options ? options->FindOption(static_cast<ZRUlongAttribute*>(m_pSource)->GetInternalValue())
                    : nullptr;
        units = option ? option->GetUnitsObject() : nullptr;
    }
    // In "Auto", a source whose unit is RPM gives "Volts / RPM". Manual mode, no oscilloscope, an
    // unknown source or one without a units object gives plain volts.
    m_pScale->SetUnits(units ? "Volts / " + units->GetUnits() : kPlainVolts);
    // Sent even when the text comes out the same as before.
    m_pScale->Notify(ZRUpdate::UnitsChanged);
}
