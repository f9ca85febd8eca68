// The node scan of the on-line root and its settings.
#include "quorvance/online/ZROnLine.h"

#include "kitbase/model/ZRBaseGlobalDataMgr.h"
#include "kitbase/ui/ZRScanning.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZROnLineStorage.h"
#include "quorvance/shell/ZRFamilyRegistry.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"

#include <algorithm>
#include <iterator>
#include <vector>

using platform::core::Format;

namespace {

// The settings in the order they are read and written.
struct ScanValue {
    const char* name;
    // A pointer to member, so one loop can load or save any setting without naming it.
    int32_t ZRScanSettings::*member;
};
// A setting without a row here is neither loaded nor saved. A new node bound must also join the
// list in ClampBounds, which is kept separately.
constexpr ScanValue kScanValues[] = {
    {"ScanFenwa", &ZRScanSettings::scanFenwa},       {"ScanZelna", &ZRScanSettings::scanZelna},
    {"ScanTarvik", &ZRScanSettings::scanTarvik},     {"ScanMerrix", &ZRScanSettings::scanMerrix},
    {"ZelnaNodeFrom", &ZRScanSettings::zelnaFrom},   {"ZelnaNodeTo", &ZRScanSettings::zelnaTo},
    {"FenwaNodeFrom", &ZRScanSettings::fenwaFrom},   {"FenwaNodeTo", &ZRScanSettings::fenwaTo},
    {"TarvikNodeFrom", &ZRScanSettings::tarvikFrom}, {"TarvikNodeTo", &ZRScanSettings::tarvikTo},
    {"MerrixNodeFrom", &ZRScanSettings::merrixFrom}, {"MerrixNodeTo", &ZRScanSettings::merrixTo},
};

// Both ends count. A range whose start lies above its end, such as 5 to 3, holds no node.
bool InRange(int node, int32_t from, int32_t to) {
    return node >= from && node <= to;
}

} // namespace

// Each bound is clamped by itself and the pairs are not put in order, so a start above its end
// stays that way and InRange then matches nothing.
void ZRScanSettings::ClampBounds() {
    for (int32_t* bound :
         {&zelnaFrom, &zelnaTo, &fenwaFrom, &fenwaTo, &tarvikFrom, &tarvikTo, &merrixFrom, &merrixTo})
        *bound = std::clamp(*bound, int32_t{0}, online::kMaxNode);
}

// ---- Settings

void ZROnLine::LoadScanSettings() {
    // The section has to be opened before GetUserKey is used; if that fails, the settings in
    // memory stay as they are.
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    if (data && data->OpenUserSection(online::kScanSection, true, true))
        LoadScanSettings(data->GetUserKey());
}

void ZROnLine::SaveScanSettings() {
    ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
    if (data && data->OpenUserSection(online::kScanSection, true, true))
        SaveScanSettings(data->GetUserKey());
}

void ZROnLine::LoadScanSettings(ZRRegistryKey& key) {
    for (const ScanValue& value : kScanValues) {
        uint32_t stored = 0;
        // A value missing from the key keeps its present setting. Stored values are unsigned, so
        // 0xFFFFFFFF comes back as -1, and for a node bound the clamp after the loop makes that 0.
        if (key.GetDwordValue(value.name, stored))
            m_Scan.*value.member = static_cast<int32_t>(stored);
    }
    m_Scan.ClampBounds();
}

void ZROnLine::SaveScanSettings(ZRRegistryKey& key) {
    for (const ScanValue& value : kScanValues)
        key.SetDwordValue(value.name, static_cast<uint32_t>(m_Scan.*value.member));
}

// ---- The scan

void ZROnLine::CancelScan() {
    // Only raises a flag that ScanEnds reads; a ScanStep already under way still finishes its
    // node.
    if (m_pScanning)
        m_pScanning->m_bCancel = true;
}

void ZROnLine::Refresh() {
    // Init gets one try at providing what is lacking. If that fails, the return comes before
    // anything is removed, so the present drives stay.
    if (!m_pSerialComm || !m_pQuerin) {
        Init();
        if (!m_pSerialComm || !m_pQuerin)
            return;
    }
    RemoveAllDrives();
    // A scan started over replaces its box instead of leaving the old one on screen.
    if (m_pScanning)
        m_pScanning->DestroyWindow();
    m_bScanning = true;
    m_pScanning = std::make_unique<ZRScanning>();
    m_pScanning->Create();

    m_Scan.ClampBounds();
    // Starts as an empty span, 255 down to 0, which the enabled families widen. Ranges 0 to 5 and
    // 3 to 10 give 0 to 10. With no family enabled, the current node 255 is already past the last
    // node 0, and ScanEnds is true at once.
    m_FirstNode = 255;
    m_LastNode = 0;
    for (const ZRLineFamilyEntry& family : ZRFamilyRegistry::Instance().LineFamilies())
        if (m_Scan.*family.scanOn) {
            m_FirstNode = std::min(m_FirstNode, static_cast<int>(m_Scan.*family.scanFrom));
            m_LastNode = std::max(m_LastNode, static_cast<int>(m_Scan.*family.scanTo));
        }
    m_pScanning->m_Progress.SetRange(m_FirstNode, m_LastNode);
    m_CurrentNode = m_FirstNode;
    // No node is asked here: the scan stands at its first node, and each ScanStep takes one.
    Subscribe();
}

// The last node is still scanned, since the end comes only once the current node has moved past
// it. Losing the port or the other link object ends the scan as well.
bool ZROnLine::ScanEnds() const {
    return (m_pScanning && m_pScanning->m_bCancel) || m_CurrentNode > m_LastNode || !m_pSerialComm ||
           !m_pQuerin;
}

void ZROnLine::EndScan() {
    if (m_pScanning)
        m_pScanning->DestroyWindow();
    m_pScanning.reset();
    m_bScanning = false;
    m_SilentNode = -1;
    // Nobody asks about the last node any more.
    m_pUnattached.reset();
    // Drives that were found go on using the link, so it is closed, and the subscription from
    // Refresh dropped, only when the scan leaves none.
    if (m_DriveMap.empty()) {
        CloseLink();
        Unsubscribe();
    }
}

void ZROnLine::ScanStep() {
    const int node = m_CurrentNode;
    m_SilentNode = -1;
    if (m_pScanning) {
        m_pScanning->m_strStatus = Format("Scanning Node %d...", node);
        m_pScanning->UpdateData(false);
    }
    const int baud = GetLinkSettings().baudRate;
    ZRObject* drive = nullptr;
    std::string message;
    // The families in the scan's order; the first that brings a drive object back ends the node.
    std::vector<const ZRLineFamilyEntry*> families;
    for (const ZRLineFamilyEntry& family : ZRFamilyRegistry::Instance().LineFamilies())
        families.push_back(&family);
    // Sorts pointers, so the registry keeps its own order, and families with equal scanOrder stay
    // in that order.
    std::stable_sort(
        families.begin(), families.end(),
        [](const ZRLineFamilyEntry* a, const ZRLineFamilyEntry* b) { return a->scanOrder < b->scanOrder; });
    for (const ZRLineFamilyEntry* family : families) {
        // The span covers all enabled families together, so each range is checked again: with
        // ranges 0 to 5 and 3 to 10, node 8 is tried for the second family only. A silentBaud of 0
        // means the family is skipped at no speed.
        if (drive || !(m_Scan.*family->scanOn) || (family->silentBaud && baud == family->silentBaud) ||
            !InRange(node, m_Scan.*family->scanFrom, m_Scan.*family->scanTo))
            continue;
        if (IdentifyNode(node, drive, message, family->filter) != NothingToReport)
            platform::core::MessageBox(message);
        // A placeholder ends the node like a drive does, but the family's hook is called for real
        // drives only.
        if (drive && family->found && !IsPlaceholder(drive->GetClass()))
            family->found(node, *drive);
    }

    // Moves on whether or not anything answered, so a silent node cannot hold up the scan.
    m_CurrentNode = node + 1;
    if (m_pScanning) {
        m_pScanning->m_Progress.SetPos(m_CurrentNode);
        m_pScanning->UpdateData(true);
    }
}
