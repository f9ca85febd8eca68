/*
 * Shows what a drive reports about itself and, in manufacturing mode, edits its service block and
 * writes it to flash. Initialize builds the displayed groups and, in that mode, the edit
 * attributes, which m_Edits owns. EditServiceInfo fills these from the drive and shows them in a
 * single window. The window's apply row comes back through DoCommand to ApplyChanges, which has
 * BlockWrites turn the values into addressed words and sends them after an erase. While m_Edits is
 * empty, neither editing nor applying does anything.
 */
#include "quorvance/merrix/ZRServiceInfoNodeMgrMerrix.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZROptions.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/model/ZRValStringLength.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/KitbaseIds.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRServicesGrid.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WaitCursor.h"
#include "quorvance/merrix/MerrixAnaIn.h"
#include "quorvance/merrix/MerrixAnaInBank.h"
#include "quorvance/merrix/MerrixAnaOutBank.h"
#include "quorvance/merrix/MerrixBrokenDrive.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/merrix/MerrixDrive.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/ZRResetPeaksMerrix.h"
#include "quorvance/merrix/ZRSequencerFrame.h"
#include "quorvance/merrix/ZRServiceInfoMerrix.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRDriveNodeCommands.h"
#include "quorvance/shell/ZRImages.h"
#include "quorvance/shell/ZRNodeKit.h"
#include "quorvance/shell/ZRQuorvanceApp.h"
#include "wirelink/WireClock.h"

#include <bit>
#include <exception>
#include <initializer_list>

namespace {

using namespace merrix;

constexpr unsigned short kServiceInfoNodeMgrMerrixIcon = ZRImages::IDI_SERVICE_INFO;
constexpr const char* kGroupName = "Service Info";
constexpr const char* kOverwrite = "Are you sure you want to overwrite the service information?";
// The drive needs a moment after entering upgrade mode and after the erase.
constexpr uint32_t kSettleWait = 500;

// Where each part of the block goes (word addresses).
constexpr uint32_t kAssemblyRevAddress = 0x2010;
// Sixteen characters and the closing zero take 17 words, 0x2020 to 0x2030, which ends before the
// drive type at 0x2040. A longer field length has to be checked against the next address in the
// same way.
constexpr uint32_t kPicsAddress = 0x2020;
constexpr uint32_t kDriveTypeAddress = 0x2040;
constexpr uint32_t kSeriesAddress = 0x2041;
constexpr uint32_t kModelAddress = 0x2050;
// The first 16 characters fill 0x2050 to 0x205F, so the rest follows without a gap. At the full 32
// characters, the closing zero falls on 0x2070, still below the gains at 0x2080.
constexpr uint32_t kModelRestAddress = 0x2060;
constexpr size_t kModelFirstPart = 16;
// The longest text each field takes.
constexpr int kAssemblyRevLength = 2;
constexpr int kPicsLength = 16;
constexpr int kServiceInfoNodeMgrMerrixModelLength = 32;
// Each converter table holds one word per channel, and the tables start 16 words apart, so none
// may grow past 16 channels.
constexpr uint32_t kDacGainAddress = 0x2080;
constexpr uint32_t kDacOffsetAddress = 0x2090;
constexpr uint32_t kAdcGainAddress = 0x20A0;
constexpr uint32_t kAdcOffsetAddress = 0x20B0;

// The order is the channel order: entry 0 is read from analog input instance 1, and its trims go
// into the first word of the two ADC tables. It must have an entry for each of the kAdcChannels.
constexpr const char* kAdcGroups[] = {"ADC-IFBU", "ADC-IFBW",           "ADC-SINE",           "ADC-COSINE",
                                      "ADC-VBUS", "ADC-Analog Input 1", "ADC-Analog Input 2", "ADC-5 Volts"};

// The series the edit window offers; its support follows the drive object's version.
constexpr std::pair<uint32_t, const char*> kServiceInfoNodeMgrMerrixSeries[] = {
    {0, "Invalid"}, {1, "A"}, {2, "B"}};
// Entry 1 is "A" both by position and by value.
constexpr int kServiceInfoNodeMgrMerrixInitialSeries = 1;

bool ServiceInfoNodeMgrMerrixManufacturingMode() {
    // Without an application object the mode counts as off.
    const ZRQuorvanceApp* app = ZRQuorvanceApp::Instance();
    return app && app->IsManufacturingMode();
}

// A text as the block holds it: one character a word, sign-extended, then a zero word.
std::vector<uint32_t> TextWords(const std::string& text) {
    // "AB" becomes 0x41, 0x42, 0, and an empty text becomes the single zero. Going through signed
    // char makes the result the same whether or not the platform's plain char is signed: the byte
    // 0xE9 becomes 0xFFFFFFE9 either way.
    std::vector<uint32_t> words;
    for (char c : text)
        words.push_back(static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c))));
    words.push_back(0);
    return words;
}

uint32_t ServiceInfoNodeMgrMerrixWord(double value) {
    // Converting a negative double straight to an unsigned type is undefined in C++, hence the
    // step through a 64-bit integer: -1.0 gives 0xFFFFFFFF, and 4294967295.0 gives the same word.
    // A fraction is cut off, not rounded.
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

} // namespace

ZRServiceInfoNodeMgrMerrix::ZRServiceInfoNodeMgrMerrix(ZRServiceInfoMerrix* info, ZRTreeItem* item,
                                                       ZRWorkspaceView* view)
    : ZRNodeMgr(item, info, view), m_pInfo(info) {}

ZRServiceInfoNodeMgrMerrix::~ZRServiceInfoNodeMgrMerrix() = default;

std::unique_ptr<ZRNodeMgr> ZRServiceInfoNodeMgrMerrix::Make(ZRObject* object, ZRTreeItem* item,
                                                            ZRWorkspaceView* view) {
    auto* info = dynamic_cast<ZRServiceInfoMerrix*>(object);
    return info ? std::make_unique<ZRServiceInfoNodeMgrMerrix>(info, item, view) : nullptr;
}

ZRPyrra* ZRServiceInfoNodeMgrMerrix::Drive() const {
    // Looked up afresh on each call, and null when the info object has no drive of this type as
    // its parent. MakeEditValues, BuildGroups and CopyDriveValues use the result untested, so
    // their callers must have checked it.
    return m_pInfo ? dynamic_cast<ZRPyrra*>(m_pInfo->GetParent()) : nullptr;
}

bool ZRServiceInfoNodeMgrMerrix::IsOnLine() const {
    return nodekit::IsOnLine(Drive());
}

bool ZRServiceInfoNodeMgrMerrix::CanResetPeaks() const {
    ZRPyrra* drive = Drive();
    // The first frame speaks for all four: its command being supported is taken as the sign that
    // the peaks can be reset.
    ZRSequencerFrame* first = drive ? drive->GetFrame(0) : nullptr;
    return first && first->GetCommand().IsSupported() && IsOnLine();
}

// ---- Set-up

void ZRServiceInfoNodeMgrMerrix::Initialize() {
    ZRPyrra* drive = Drive();
    if (!drive)
        return;
    using platform::ui::MenuItem;
    const auto position = static_cast<size_t>(kServiceInfoSubMenu);
    // The menu is registered under a position of the root menu, so a second node finds it there
    // and only selects it.
    if (!platform::ui::HasSubMenu(online::kRootMenu, position))
        platform::ui::RegisterSubMenu(
            online::kRootMenu, position,
            MenuItem(kGroupName,
                     {MenuItem(ID_PROPERTIES, "Properties..."),
                      MenuItem("Commands", {MenuItem(ID_MERRIX_RESET_SERVICE_CLOCK, "Reset Service Clock"),
                                            MenuItem(ID_RESET_FAULT_HISTORY, "Reset Fault History"),
                                            MenuItem(ID_MERRIX_EDIT_SERVICE_INFO, "Edit Service Info..."),
                                            MenuItem(ID_MERRIX_RESET_PEAK_LOADS, "Reset Peak Loads")})}));
    SetMenu(online::kRootMenu, kServiceInfoSubMenu);
    SetViewTitle("%s - Service Info", &drive->GetName());
    SetTreeName(nullptr);
    SetIconID(kServiceInfoNodeMgrMerrixIcon);
    SetHelpTopic(kHelpTopicServiceInfo);
    SetPropsHelpTopic(kHelpTopicServiceInfoProps);
    // The mode is looked at once, here. If it is switched on later, m_Edits stays empty for this
    // node and the edit command returns without opening a window.
    if (ServiceInfoNodeMgrMerrixManufacturingMode())
        MakeEditValues();
    BuildGroups();
}

bool ZRServiceInfoNodeMgrMerrix::HasCommands() {
    ZRPyrra* drive = Drive();
    if (!drive || !IsOnLine())
        return false;
    // In manufacturing mode the service clock's command decides for the whole group; the fault
    // history command is not asked. Otherwise only the peak reset can make the answer true.
    ZRCommand* clock = drive->FindCommand(drive::svc::kReservedA);
    return CanResetPeaks() || (ServiceInfoNodeMgrMerrixManufacturingMode() && clock && clock->IsSupported());
}

void ZRServiceInfoNodeMgrMerrix::MakeEditValues() {
    // Needs a drive, which Initialize has tested, and runs once per node: a second run would
    // append a second set to m_Edits and to the edit group.
    ZRPyrra* drive = Drive();
    MerrixDrive* settings = drive->GetDriveSettings();
    // Hands the attribute over to m_Edits and returns a plain pointer to it. The pointer stays
    // good when the vector grows, because only the owning pointers move, not the attributes. The
    // id is kNoAttribute, so an edit value is found by its name and not by an id.
    auto add = [&](std::unique_ptr<ZRAttribute> attribute, const char* name, ZRObject* owner) {
        attribute->SetObject(owner);
        attribute->SetName(name);
        attribute->Define(ZRObject::kNoAttribute);
        ZRAttribute* raw = attribute.get();
        m_Edits.push_back(std::move(attribute));
        return raw;
    };
    // Each text has its field in the block: a longer one is refused as it is typed.
    auto text = [&](const char* name, int length, StringPaddingType padding) {
        // The same length goes to the attribute and to its validator; BlockWrites cuts at it once
        // more before anything is sent.
        auto attribute = std::make_unique<ZRStringAttribute>(m_pDevice, length, padding, ' ');
        attribute->SetLengthValidation(std::make_unique<ZRValStringLength>(length, 0));
        return add(std::move(attribute), name, drive);
    };
    auto number = [&](const char* name) {
        return add(std::make_unique<ZRLongAttribute>(m_pDevice, 4), name, drive);
    };

    // The drive's model list, without the placeholder of an unexpected value.
    auto type = std::make_unique<ZRIndexSelection>(m_pDevice);
    auto types = std::make_unique<ZRLongOptions>(drive, 4);
    // Each entry keeps its index in the drive's list as its value, so leaving out the placeholder
    // does not renumber the others: if entry 0 is skipped, the next one still carries 1.
    if (ZROptions* from = drive->GetDriveType() ? drive->GetDriveType()->GetOptions() : nullptr)
        for (int i = 0; i < from->GetCount(); ++i)
            if (from->GetAsString(i) != ZROptions::InvalidText)
                types->Add(i, from->GetAsString(i));
    type->SetOptions(std::move(types));
    type->SetValue(0);
    auto series = std::make_unique<ZRIndexSelection>(m_pDevice);
    auto seriesOptions = std::make_unique<ZRUlongOptions>(settings, 1);
    for (const auto& [value, name] : kServiceInfoNodeMgrMerrixSeries)
        seriesOptions->Add(value, name);
    series->SetOptions(std::move(seriesOptions));
    series->SetFirstVersion(flash::kFirstSeriesVersion);
    series->SetValue(kServiceInfoNodeMgrMerrixInitialSeries);

    ZRAttribute* driveType = add(std::move(type), "Drive Type", drive);
    ZRAttribute* model = text("Drive Model", kServiceInfoNodeMgrMerrixModelLength, NoPadding);
    ZRAttribute* seriesEdit = add(std::move(series), "Series", settings);
    ZRAttribute* pics = text("PICS Number", kPicsLength, NoPadding);
    ZRAttribute* dateCode = number("Date Code");
    ZRAttribute* createVersion = number("Create Version");
    ZRAttribute* assemblyRev = text("Assembly Rev", kAssemblyRevLength, PadRight);
    m_EditGroup.SetName(kGroupName);
    // The order of this list is the order of the properties in the edit group.
    for (ZRAttribute* a : {driveType, model, seriesEdit, pics, dateCode, createVersion, assemblyRev})
        m_EditGroup.AddProperty(a);

    // Both pointers are references into the member arrays, which is how the values are reached
    // later: every converter uses the names "Gain" and "Offset", so FindEdit would return the
    // first converter's for all of them. The casts hold because add returns the very attribute
    // made in the call.
    auto converter = [&](const std::string& group, ZRFloatAttribute*& gain, ZRFloatAttribute*& offset) {
        gain =
            static_cast<ZRFloatAttribute*>(add(std::make_unique<ZRFloatAttribute>(m_pDevice), "Gain", drive));
        offset = static_cast<ZRFloatAttribute*>(
            add(std::make_unique<ZRFloatAttribute>(m_pDevice), "Offset", drive));
        offset->SetUnits("Volts");
        nodekit::AddSubGroup(m_EditGroup, group, {gain, offset});
    };
    for (size_t i = 0; i < kDacChannels; ++i)
        converter(platform::core::Format("DAC %d", static_cast<int>(i + 1)), m_DacGains[i], m_DacOffsets[i]);
    for (size_t i = 0; i < kAdcChannels; ++i)
        converter(kAdcGroups[i], m_AdcGains[i], m_AdcOffsets[i]);

    ZRAttribute* vendor = number("ASA Vendor ID");
    auto serialNumber = std::make_unique<ZRUlongAttribute>(m_pDevice, 4);
    // Shown and typed in hexadecimal; BlockWrites takes the numeric value, so the notation does
    // not reach the block.
    serialNumber->SetHex(true);
    serialNumber->SetUnits("(hex)");
    ZRAttribute* serial = add(std::move(serialNumber), "ASA Serial Number", drive);
    nodekit::AddSubGroup(m_EditGroup, "DeviceNet", {vendor, serial});
}

void ZRServiceInfoNodeMgrMerrix::BuildGroups() {
    ZRPyrra* drive = Drive();
    // On-line state and mode are read once, so the groups show what applied at the time of this
    // call and do not change by themselves when the drive connects or drops.
    const bool onLine = IsOnLine();
    const bool manufacturing = ServiceInfoNodeMgrMerrixManufacturingMode();
    auto value = [drive](const char* name) { return drive->Find(name); };

    m_Properties.SetName(kGroupName);
    if (onLine)
        m_Properties.AddProperty(drive->GetDriveType());

    m_Statuses.SetName(kGroupName);
    if (onLine) {
        m_Statuses.AddProperty(value("Drive Model"));
        m_Statuses.AddProperty(&drive->GetDriveSettings()->GetSeries());
    }
    // A name the drive does not know is passed over, so the list may ask for more than a given
    // drive has.
    for (const char* name : {"PICS Number", "Firmware Version", "Boot Firmware Version", "FPGA Version",
                             "Rated Current", "Peak Current", "Service Clock"})
        if (ZRAttribute* a = value(name))
            m_Statuses.AddProperty(a);
    ZRPropertyGroup& loads = nodekit::AddSubGroup(m_Statuses, "Sequencer Loads", {});
    // Two passes put the four loads together and then the four peaks, instead of pairing them
    // frame by frame. The names shown are the ones the drive gave the values by frame position.
    for (int i = 0; i < ZRPyrra::kFrameCount; ++i)
        loads.AddProperty(&drive->GetFrame(i)->GetLoad());
    for (int i = 0; i < ZRPyrra::kFrameCount; ++i)
        loads.AddProperty(&drive->GetFrame(i)->GetPeakLoad());
    // Everything below is added in manufacturing mode only.
    if (!manufacturing)
        return;

    for (const char* name : {"Service Info Version", "Date Code", "Create Version", "Assembly Rev"})
        if (ZRAttribute* a = value(name))
            m_Statuses.AddProperty(a);
    auto trims = [&](const char* format, MerrixAnaBank* bank) {
        for (size_t i = 0; i < 2; ++i) {
            // A bank that is missing, or a channel that is not a MerrixBlock, passes null for both
            // trims, and the subgroup call is still made.
            auto* channel = dynamic_cast<MerrixBlock*>(bank ? bank->GetChannel(i) : nullptr);
            nodekit::AddSubGroup(m_Statuses, platform::core::Format(format, static_cast<int>(i)),
                                 {channel ? channel->GetAttribute(anaout::kTrimGain) : nullptr,
                                  channel ? channel->GetAttribute(anaout::kTrimOffset) : nullptr});
        }
    };
    trims("DAC %d", drive->GetAnaOuts());
    trims("ADC %d", drive->GetAnaIns());
    nodekit::AddSubGroup(m_Statuses, "DeviceNet", {value("ASA Vendor ID"), value("ASA Serial Number")});
}

// ---- Commands

const platform::ui::CommandTable* ZRServiceInfoNodeMgrMerrix::Commands() const {
    using Row = platform::ui::CommandRow<ZRServiceInfoNodeMgrMerrix>;
    const auto mfg = &ZRServiceInfoNodeMgrMerrix::OnUpdateManufacturing;
    // Built once and shared by all nodes of this class. The two lambdas therefore receive the node
    // as a parameter; capturing this would tie the table to the first node that asked for it.
    // Other ids go on to the tail commands.
    static const platform::ui::CommandTable table{
        {Row(ID_MERRIX_RESET_PEAK_LOADS, &ZRServiceInfoNodeMgrMerrix::ResetPeakLoads,
             &ZRServiceInfoNodeMgrMerrix::OnUpdateResetPeaks),
         Row(ID_MERRIX_EDIT_SERVICE_INFO, &ZRServiceInfoNodeMgrMerrix::EditServiceInfo, mfg),
         Row(
             ID_MERRIX_RESET_SERVICE_CLOCK,
             [](ZRServiceInfoNodeMgrMerrix& node) { node.RunDriveCommand(drive::svc::kReservedA); }, mfg),
         Row(
             ID_RESET_FAULT_HISTORY,
             [](ZRServiceInfoNodeMgrMerrix& node) { node.RunDriveCommand(drive::svc::kReservedB); }, mfg)},
        &TailCommands()};
    return &table;
}

void ZRServiceInfoNodeMgrMerrix::OnUpdateResetPeaks(platform::ui::CommandState& state) {
    state.enabled = CanResetPeaks();
}

void ZRServiceInfoNodeMgrMerrix::OnUpdateManufacturing(platform::ui::CommandState& state) {
    // Both conditions must hold, since these commands act on the connected drive.
    state.enabled = ServiceInfoNodeMgrMerrixManufacturingMode() && IsOnLine();
}

void ZRServiceInfoNodeMgrMerrix::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    if (ServiceInfoNodeMgrMerrixManufacturingMode()) {
        rows.push_back(
            std::make_unique<ZRCommandRow>("Reset Service Clock", ID_MERRIX_RESET_SERVICE_CLOCK, this));
        rows.push_back(std::make_unique<ZRCommandRow>("Reset Fault History", ID_RESET_FAULT_HISTORY, this));
        rows.push_back(
            std::make_unique<ZRCommandRow>("Edit Service Info", ID_MERRIX_EDIT_SERVICE_INFO, this));
    }
    if (IsOnLine())
        rows.push_back(std::make_unique<ZRCommandRow>("Reset Peak Loads", ID_MERRIX_RESET_PEAK_LOADS, this));
}

void ZRServiceInfoNodeMgrMerrix::DoCommand(unsigned int id) {
    // An id arriving here has not necessarily passed the update handlers, so the mode is tested
    // again for the two resets. The edit command needs no such test: outside the mode m_Edits is
    // empty and EditServiceInfo returns. Applying has no row of its own in Commands and comes in
    // through here from the edit window.
    switch (id) {
    case ID_MERRIX_RESET_PEAK_LOADS:
        ResetPeakLoads();
        break;
    case ID_MERRIX_RESET_SERVICE_CLOCK:
        if (ServiceInfoNodeMgrMerrixManufacturingMode())
            RunDriveCommand(drive::svc::kReservedA);
        break;
    case ID_RESET_FAULT_HISTORY:
        if (ServiceInfoNodeMgrMerrixManufacturingMode())
            RunDriveCommand(drive::svc::kReservedB);
        break;
    case ID_MERRIX_EDIT_SERVICE_INFO:
        EditServiceInfo();
        break;
    case ID_MERRIX_APPLY_SERVICE_INFO:
        ApplyChanges();
        break;
    default:
        break;
    }
}

void ZRServiceInfoNodeMgrMerrix::RunDriveCommand(int32_t service) {
    ZRPyrra* drive = Drive();
    // A service the drive does not have leads to no action and no message.
    if (ZRCommand* command = drive ? drive->FindCommand(service) : nullptr)
        command->Execute(true);
}

void ZRServiceInfoNodeMgrMerrix::ResetPeakLoads() {
    if (ZRPyrra* drive = Drive())
        drive->GetResetPeaks()->Execute(true);
}

ZRModelDoc* ZRServiceInfoNodeMgrMerrix::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void ZRServiceInfoNodeMgrMerrix::DefaultAction() {
    ShowProperties();
}

// ---- The edit window

ZRAttribute* ZRServiceInfoNodeMgrMerrix::FindEdit(const std::string& name) const {
    // Takes the first exact match in the order of creation, so it suits names that occur once.
    for (const auto& a : m_Edits)
        if (a->GetName() == name)
            return a.get();
    return nullptr;
}

ZRFloatAttribute* ZRServiceInfoNodeMgrMerrix::GetAdcGain(size_t channel) const {
    // A channel past the table gives null, as in the three getters below.
    return channel < kAdcChannels ? m_AdcGains[channel] : nullptr;
}
ZRFloatAttribute* ZRServiceInfoNodeMgrMerrix::GetAdcOffset(size_t channel) const {
    return channel < kAdcChannels ? m_AdcOffsets[channel] : nullptr;
}
ZRFloatAttribute* ZRServiceInfoNodeMgrMerrix::GetDacGain(size_t channel) const {
    return channel < kDacChannels ? m_DacGains[channel] : nullptr;
}
ZRFloatAttribute* ZRServiceInfoNodeMgrMerrix::GetDacOffset(size_t channel) const {
    return channel < kDacChannels ? m_DacOffsets[channel] : nullptr;
}

void ZRServiceInfoNodeMgrMerrix::CopyDriveValues() {
    // Needs a drive and filled edit values, both checked by EditServiceInfo. The ASA values and
    // the series are not copied here: EditServiceInfo does that itself, because it may have to
    // hide them.
    ZRPyrra* drive = Drive();
    auto copy = [&](const char* name, ZRAttribute* source) {
        ZRAttribute* edit = FindEdit(name);
        if (!edit || !source)
            return;
        source->Refresh(false);
        // A selection is copied by value and anything else as text, which works between different
        // attribute types. The static cast demands that whenever the drive's attribute is a
        // selection, the edit attribute of that name is one too.
        if (auto* selection = dynamic_cast<ZRIndexSelection*>(source))
            static_cast<ZRIndexSelection*>(edit)->SetValue(selection->GetValue());
        else
            edit->SetAsString(source->GetAsString());
    };
    for (const char* name : {"Date Code", "Create Version", "Assembly Rev", "PICS Number"})
        copy(name, drive->Find(name));
    copy("Drive Type", drive->GetDriveType());
    copy("Drive Model", drive->Find("Drive Model"));

    auto trims = [](MerrixBlock* channel, ZRFloatAttribute* gain, ZRFloatAttribute* offset) {
        auto* sourceGain = dynamic_cast<ZRFloatAttribute*>(channel->GetAttribute(anaout::kTrimGain));
        auto* sourceOffset = dynamic_cast<ZRFloatAttribute*>(channel->GetAttribute(anaout::kTrimOffset));
        // The trim is taken over only after a successful read; otherwise the edit value stays as
        // it was.
        if (sourceGain && sourceGain->Refresh(false))
            gain->SetValue(sourceGain->GetValue());
        if (sourceOffset && sourceOffset->Refresh(false))
            offset->SetValue(sourceOffset->GetValue());
    };
    MerrixAnaOutBank* outputs = drive->GetAnaOuts();
    for (size_t i = 0; i < kDacChannels; ++i)
        if (auto* output = dynamic_cast<MerrixBlock*>(outputs ? outputs->GetChannel(i) : nullptr))
            trims(output, m_DacGains[i], m_DacOffsets[i]);
    // Every converter channel is an analog input of the drive, read through an object of its own
    // that goes again at once.
    for (size_t i = 0; i < kAdcChannels; ++i) {
        // Instances count from 1, so channel 0 reads instance 1. Init comes before Attach, as the
        // object must have its attributes before it is tied to a device instance.
        auto input = std::make_unique<MerrixAnaIn>();
        input->Init();
        input->Attach(drive->GetDevice(), static_cast<int32_t>(i + 1));
        trims(input.get(), m_AdcGains[i], m_AdcOffsets[i]);
    }
}

void ZRServiceInfoNodeMgrMerrix::EditServiceInfo() {
    if (m_pEditView) {
        // The remembered pointer is only compared until it turns up in the node's own list of
        // views, and used after that. If it is not in the list, the window is gone: the pointer is
        // dropped and a new window opens below.
        for (int i = 0; GetPropsView(i); ++i)
            if (GetPropsView(i) == m_pEditView) {
                if (CSizableChildFrame* frame = GetPropsFrame(i))
                    frame->ActivateFrame(frame->isMinimized() ? platform::ui::ChildFrame::ShowRestore
                                                              : platform::ui::ChildFrame::ShowKeep);
                m_pEditView->setFocus();
                return;
            }
        m_pEditView = nullptr;
    }
    ZRPyrra* drive = Drive();
    // An empty m_Edits means the node was set up outside manufacturing mode, so there is nothing
    // to edit.
    if (!drive || m_Edits.empty() || !IsOnLine())
        return;
    platform::ui::WaitCursor wait;
    // The setting is a static of the view class, so it has to be made before the view exists.
    ZRPropertiesView::s_bCreateStatusPane = false;
    m_pDevice = drive->GetDevice();
    // The values are read before the window is made, so the rows and the grid's backup start from
    // what the drive holds.
    CopyDriveValues();

    ZRPropertiesView* view = nodekit::TakePropsView(BuildPropsDoc());
    if (!view)
        return;
    m_pEditView = view;
    AddPropsView(view, kServiceInfoNodeMgrMerrixIcon, "%s - Edit Service Info", &drive->GetName());

    // Unlike the copy in CopyDriveValues, this one hides an attribute the drive does not support
    // and leaves its value alone. Hidden does not mean left out: BlockWrites still writes the
    // value it holds.
    auto copy = [&](const char* name, ZRAttribute* source) {
        ZRAttribute* edit = FindEdit(name);
        if (!edit || !source)
            return;
        edit->SetHidden(!source->IsSupported());
        if (!source->IsSupported())
            return;
        source->Refresh(false);
        if (auto* selection = dynamic_cast<ZRIndexSelection*>(source))
            static_cast<ZRIndexSelection*>(edit)->SetValue(selection->GetValue());
        else
            edit->SetAsString(source->GetAsString());
    };
    copy("ASA Vendor ID", drive->Find("ASA Vendor ID"));
    copy("ASA Serial Number", drive->Find("ASA Serial Number"));
    // These three copies come before BuildGridRows, so that the hidden flags are set when the rows
    // are made.
    copy("Series", &drive->GetDriveSettings()->GetSeries());

    // The last frame is this window's, because AddPropsView has just added it; another window
    // opened in between would receive the controller and help topic instead.
    if (CSizableChildFrame* frame = m_PropsFrames.back()) {
        frame->SetController(this);
        frame->SetHelpTopic(kHelpTopicServiceInfoProps);
    }
    if (ZRPropertiesGrid* grid = view->m_pPropertiesGrid) {
        BuildGridRows(grid->GetRows(), &m_EditGroup, nullptr, false);
        grid->UpdateRows();
        // Taken once the rows show the drive's values, so the backup holds those and not the
        // defaults from MakeEditValues.
        grid->Backup();
        CollapseGroups(&m_EditGroup);
    }
    if (ZRServicesGrid* services = view->m_pServicesGrid) {
        // The row sends the apply id to this node, where DoCommand passes it to ApplyChanges.
        services->GetRows().push_back(
            std::make_unique<ZRCommandRow>("Apply Changes", ID_MERRIX_APPLY_SERVICE_INFO, this));
        services->UpdateRows();
    }
    SizeAndShowView(view, 0.7f, 0.7f);
}

std::vector<ZRServiceInfoNodeMgrMerrix::FlashWrite> ZRServiceInfoNodeMgrMerrix::BlockWrites() const {
    // Only collects addresses and words; nothing is sent to the drive from here. The result is
    // empty when there are no edit values, and the converter pointers used further down are set
    // whenever there are some.
    std::vector<FlashWrite> writes;
    if (m_Edits.empty())
        return writes;
    auto number = [&](const char* name) {
        // A missing value is written as 0. Numbers pass through a double, which holds every 32-bit
        // integer exactly, so a full-width serial number keeps all its bits.
        auto* value = dynamic_cast<ZRValAttribute*>(FindEdit(name));
        return value ? ServiceInfoNodeMgrMerrixWord(value->GetValue()) : 0u;
    };
    // Never past the field, whatever the text holds.
    auto text = [&](const char* name, int length) {
        // An assembly revision of "ABC" is cut to "AB" and goes out as 0x41, 0x42, 0. A shorter
        // text is taken whole.
        ZRAttribute* value = FindEdit(name);
        return value ? value->GetAsString().substr(0, static_cast<size_t>(length)) : std::string();
    };
    auto index = [&](const char* name) {
        auto* value = dynamic_cast<ZRIndexSelection*>(FindEdit(name));
        return value ? static_cast<uint32_t>(value->GetValue()) : 0u;
    };
    // Consecutive words from the start of the block, so the order of this list is the layout
    // itself: inserting a value would shift those behind it.
    writes.push_back({kBlockAddress,
                      {kLayoutVersion, number("Date Code"), number("Create Version"), number("ASA Vendor ID"),
                       number("ASA Serial Number")}});
    writes.push_back({kAssemblyRevAddress, TextWords(text("Assembly Rev", kAssemblyRevLength))});
    writes.push_back({kPicsAddress, TextWords(text("PICS Number", kPicsLength))});
    writes.push_back({kDriveTypeAddress, {index("Drive Type")}});
    writes.push_back({kSeriesAddress, {index("Series")}});
    const std::string model = text("Drive Model", kServiceInfoNodeMgrMerrixModelLength);
    // With 20 characters, 16 go to 0x2050 to 0x205F, and the other 4 with their zero to 0x2060 to
    // 0x2064. With exactly 16, the single write already puts the closing zero at 0x2060.
    if (model.size() > kModelFirstPart) {
        std::vector<uint32_t> first = TextWords(model.substr(0, kModelFirstPart));
        // Drops the closing zero, which would otherwise land on 0x2060, where the rest of the
        // model begins, and be written as part of the first piece.
        first.pop_back();
        writes.push_back({kModelAddress, std::move(first)});
        writes.push_back({kModelRestAddress, TextWords(model.substr(kModelFirstPart))});
    } else {
        writes.push_back({kModelAddress, TextWords(model)});
    }
    auto floats = [](const auto& values) {
        std::vector<uint32_t> words;
        for (ZRFloatAttribute* value : values)
            words.push_back(std::bit_cast<uint32_t>(value->GetValue()));
        return words;
    };
    writes.push_back({kDacGainAddress, floats(m_DacGains)});
    writes.push_back({kDacOffsetAddress, floats(m_DacOffsets)});
    writes.push_back({kAdcGainAddress, floats(m_AdcGains)});
    writes.push_back({kAdcOffsetAddress, floats(m_AdcOffsets)});
    return writes;
}

void ZRServiceInfoNodeMgrMerrix::ApplyChanges() {
    ZRPyrra* drive = Drive();
    if (!drive || m_Edits.empty())
        return;
    // Anything but OK returns here, before the drive has been touched.
    if (platform::core::MessageBox(kOverwrite, {}, platform::core::MB_OKCANCEL) != platform::core::IDOK)
        return;
    platform::ui::WaitCursor wait;
    // A separate object carries out the transfer on the drive's own device. It lives for this call
    // only and is released on every way out, exceptions included.
    auto flash = std::make_unique<MerrixBrokenDrive>();
    flash->Init();
    flash->SetDevice(drive->GetDevice());
    flash->SetInstance(flash::kInstance);
    try {
        // The order matters: flash takes new data only after an erase, and the checksum follows
        // the last write. An exception from one step skips all the later ones, so a transfer that
        // breaks off writes no checksum and does not restart the drive.
        flash->BeginLoad();
        flash->EnterUpgradeMode();
        WireClock::Get().Sleep(kSettleWait);
        flash->EraseBlockAt(kBlockAddress);
        WireClock::Get().Sleep(kSettleWait);
        // The words are worked out here, after the confirmation, so they are the edit values as
        // they stand now. The list goes out in the order in which BlockWrites built it.
        for (const FlashWrite& write : BlockWrites())
            flash->WriteFlash(write.address, write.words);
        flash->WriteChecksum(kChecksumAddress);
        flash->RestartDrive();
    } catch (const ZRError& error) {
        platform::core::MessageBox(error.GetMessage());
    } catch (const std::exception& error) {
        // A lost link ends the transfer as plainly.
        platform::core::MessageBox(error.what());
    }
}

bool ZRServiceInfoNodeMgrMerrix::CloseWindows() {
    // Forgotten before the base class closes the windows, so a message sent by the closing view no
    // longer matches anything in OnUpdate.
    m_pEditView = nullptr;
    return ZRNodeMgr::CloseWindows();
}

void ZRServiceInfoNodeMgrMerrix::OnUpdate(platform::core::Subject* subject,
                                          platform::core::Message* message) {
    // The view is converted to its Subject base by way of ZRMvcModel, because the sender is known
    // only as a Subject and the addresses must refer to the same base. The pointer is only
    // compared here, as the view is already being destroyed, and every message goes on to the base
    // class afterwards.
    if (m_pEditView && ReasonOf(message) == ZRUpdate::Destroying &&
        subject == static_cast<platform::core::Subject*>(static_cast<ZRMvcModel*>(m_pEditView)))
        m_pEditView = nullptr;
    ZRNodeMgr::OnUpdate(subject, message);
}
