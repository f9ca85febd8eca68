// Drive identification of the on-line root: which family answers at a node, and the drive or
// placeholder that is built for it. The families and their probes come from the family registry.
#include "quorvance/online/ZROnLine.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRScanning.h"
#include "platform/core/Text.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "wirelink/ZRCommError.h"

#include <algorithm>
#include <vector>

using platform::core::Format;

namespace {

constexpr const char* kOnLineIdentifyProgram = "Quorvance";

// One probe: true when the node answered. A failure under the probe's own filter ends the
// identification with its text. silent tells whether the node stayed silent.
bool Probe(const ZRLineProtocol& link, int node, bool own, bool& failed, std::string& message, bool& silent) {
    try {
        link.refresh(node);
        const bool active = link.isActive(node);
        silent = !active;
        return active;
    } catch (const ZRCommError& error) {
        if (own) {
            failed = true;
            message = error.GetMessage();
        }
        return false;
    }
}

// Families whose probes share their bytes hear each other's drives: the family that claims the
// drive (else the group's default) takes it, if its own probe heard it. Null: none takes it.
const ZRLineFamilyEntry* SettleGroup(const std::vector<ZRLineFamilyEntry>& families,
                                     const std::vector<bool>& heard, size_t first, size_t last, int node) {
    if (std::none_of(heard.begin() + first, heard.begin() + last + 1, [](bool b) { return b; }))
        return nullptr;
    size_t whose = families.size();
    size_t fallback = families.size();
    for (size_t j = first; j <= last; ++j) {
        if (!families[j].probe.claims)
            fallback = std::min(fallback, j);
        else if (whose == families.size() && families[j].probe.claims(node))
            whose = j;
    }
    if (whose == families.size())
        whose = fallback;
    return whose < families.size() && heard[whose] ? &families[whose] : nullptr;
}

// The placeholder's name, kept in the object only.
std::unique_ptr<ZRObject> OnLineIdentifyMakePlaceholder(const ZRLineFamilyEntry& family,
                                                        const std::string& name) {
    std::unique_ptr<ZRObject> placeholder = family.placeholder();
    placeholder->Init();
    placeholder->GetName().SetValue(name);
    return placeholder;
}

} // namespace

int ZROnLine::CompareVersion(uint32_t version, const ZRVersionWindow& window, int node,
                             std::string& message) {
    const int major = static_cast<int>(version >> 8 & 0xFF);
    const int minor = static_cast<int>(version & 0xFF);
    if (major < window.major) {
        message = Format("Firmware on node %d is too old. The firmware must be upgraded.", node);
        return FirmwareTooOld;
    }
    if (major > std::max(window.major, window.lastMajor)) {
        message = Format("Firmware on node %d is too new for this version of %s.\nYou must install a current "
                         "version of %s to access this drive.",
                         node, kOnLineIdentifyProgram, kOnLineIdentifyProgram);
        return FirmwareTooNew;
    }
    if (minor < window.minorLow) {
        message = Format("Firmware on node %d is older than this version of %s.\nSome parameters may be "
                         "assigned default values",
                         node, kOnLineIdentifyProgram);
        return FirmwareOlder;
    }
    if (minor > window.minorHigh) {
        message = Format("Firmware on node %d is newer than this version of %s.\nNew parameters may not be "
                         "accessible",
                         node, kOnLineIdentifyProgram);
        return FirmwareNewer;
    }
    return NothingToReport;
}

bool ZROnLine::IsPlaceholder(int32_t type) {
    const ZRLineFamilyEntry* family = ZRFamilyRegistry::Instance().FindLineFamily(type);
    return family && family->placeholderType == type;
}

ZRObject* ZROnLine::KeepUnattached(std::unique_ptr<ZRObject> drive) {
    m_pUnattached = std::move(drive);
    return m_pUnattached.get();
}

int ZROnLine::IdentifyNode(int node, ZRObject*& drive, std::string& message, int filter) {
    drive = nullptr;
    // Another road's silence says nothing about this one.
    if (!m_bScanning)
        m_SilentNode = -1;
    m_pUnattached.reset();
    // A node is never held twice: its old drive goes first, out of the removal queue too.
    if (ZRObject* old = FindDrive(node))
        DeleteDrive(old);
    // No drive can answer outside the protocols' nodes; a storage keeps its node in one byte.
    if (node < 0 || node > online::kMaxNode)
        return NothingToReport;

    // Bringing a drive in reads values that several of its blocks show, and that a probe may have
    // asked already; each once, unless written.
    ZRStorage::ReadPass pass;
    const std::vector<ZRLineFamilyEntry>& families = ZRFamilyRegistry::Instance().LineFamilies();
    const ZRLineFamilyEntry* chosen = nullptr;
    bool failed = false;
    std::vector<bool> heard(families.size(), false);
    for (size_t i = 0; i < families.size() && !failed; ++i) {
        const ZRNodeProbe& probe = families[i].probe;
        const bool wanted = filter == AnyFamily || filter == families[i].filter;
        if (wanted && node >= probe.firstNode && node <= probe.lastNode && !(probe.lastResort && chosen)) {
            const bool own = probe.lastResort || filter == families[i].filter;
            if (probe.silence == ZRSharedSilence::Reuses && m_SilentGroup == probe.sharedGroup &&
                m_SilentNode == node) {
                // Only the wait differs: a node silent to these bytes a moment ago is silent to them now.
                if (probe.protocol->noteSilent)
                    probe.protocol->noteSilent(node);
            } else {
                bool silent = false;
                heard[i] = Probe(*probe.protocol, node, own, failed, message, silent);
                if (probe.silence == ZRSharedSilence::Records) {
                    m_SilentGroup = probe.sharedGroup;
                    m_SilentNode = silent ? node : -1;
                }
                // A later answer replaces an earlier one.
                if (probe.sharedGroup == 0 && heard[i])
                    chosen = &families[i];
            }
        }
        // A group of shared probes is settled after its last probe.
        const bool groupEnds =
            i + 1 == families.size() || families[i + 1].probe.sharedGroup != probe.sharedGroup;
        if (probe.sharedGroup == 0 || !groupEnds || failed)
            continue;
        size_t first = i;
        while (first > 0 && families[first - 1].probe.sharedGroup == probe.sharedGroup)
            --first;
        if (const ZRLineFamilyEntry* taker = SettleGroup(families, heard, first, i, node))
            chosen = taker;
    }
    if (failed)
        return ReadFailed;
    if (!chosen)
        return NothingToReport;
    if (m_pScanning && m_bScanning) {
        m_pScanning->m_strStatus = Format("Attaching to Node %d...", node);
        m_pScanning->UpdateData(false);
    }
    if (chosen->identify)
        return chosen->identify(*this, node, drive, message);
    return IdentifyVersioned(*chosen, node, drive, message);
}

int ZROnLine::IdentifyVersioned(const ZRLineFamilyEntry& family, int node, ZRObject*& drive,
                                std::string& message) {
    // A family whose drives the program does not serve yet: the drive answers, nothing is made.
    if (!family.drive)
        return NothingToReport;
    std::unique_ptr<ZROnLineStorage> storage = family.storage(*this, static_cast<uint8_t>(node));
    std::unique_ptr<ZRDevice> device = family.device();
    device->SetOffLine(false);
    device->SetStorage(storage.get());
    // A drive object that is not taken in stays with the root: the caller learns that a drive
    // answered here.
    auto leave = [&](int status) {
        drive = KeepUnattached(family.drive());
        return status;
    };
    if (family.accepts && !family.accepts(*storage, GetLinkSettings().kvlMode))
        return leave(NothingToReport);
    uint32_t version = 0;
    if (!storage->GetKeptVersion(0, 0, version))
        version = 0;
    const int status = CompareVersion(version, family.window, node, message);
    if (status == FirmwareTooNew)
        return leave(status);
    if (status == FirmwareTooOld) {
        std::unique_ptr<ZRObject> placeholder =
            OnLineIdentifyMakePlaceholder(family, Format("%d - Needs Firmware Upgrade!", node));
        placeholder->Attach(device.get(), 1);
        drive = AddOnLineDrive(std::move(placeholder), std::move(device), std::move(storage), true);
        return status;
    }
    std::unique_ptr<ZRObject> made = family.drive();
    if (!made)
        return NothingToReport;
    made->Init();
    made->Attach(device.get(), 1);
    if (family.serve)
        family.serve(*device, *made);
    drive = AddOnLineDrive(std::move(made), std::move(device), std::move(storage), true);
    return status;
}

ZRObject* ZROnLine::MakeBrokenDrive(ZRObject* drive) {
    if (!drive)
        return nullptr;
    const int32_t type = drive->GetClass();
    if (IsPlaceholder(type))
        return drive;
    const int node = NodeOf(drive);
    if (node < 0)
        return nullptr;
    const ZRLineFamilyEntry* family = ZRFamilyRegistry::Instance().FindLineFamily(type);
    if (!family || !family->placeholder)
        return nullptr;
    std::unique_ptr<ZROnLineStorage> storage = family->storage(*this, static_cast<uint8_t>(node));
    std::unique_ptr<ZRDevice> device = family->device();
    device->SetOffLine(false);
    device->SetStorage(storage.get());
    std::string name = drive->GetName().GetValue();
    if (name.empty())
        name = Format("%d - <Unnamed Drive>", node);
    std::unique_ptr<ZRObject> placeholder = OnLineIdentifyMakePlaceholder(*family, name);

    DeleteDrive(drive);
    if (family->attachPlaceholder) {
        placeholder->Attach(device.get(), 1);
    } else {
        placeholder->SetDevice(device.get());
        placeholder->SetInstance(1);
    }
    return AddOnLineDrive(std::move(placeholder), std::move(device), std::move(storage), true);
}
