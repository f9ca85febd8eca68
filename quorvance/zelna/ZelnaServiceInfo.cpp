/*
 * Describes a drive's factory data as a constant table and hands it to ZelnaTableBlock, whose Init
 * turns the rows into attributes on the property and status lists. The constructor also builds the
 * four service commands and points them at this block. The getters look their attributes up by row
 * name, so they give null until Init has run, and a row renamed in the table must be renamed in
 * its getter too.
 */
#include "quorvance/zelna/ZelnaServiceInfo.h"

#include "quorvance/stx/StxIds.h"
#include "quorvance/stx/StxStorage.h"
#include "quorvance/zelna/ZelnaCommand.h"
#include "quorvance/zelna/ZelnaIds.h"

namespace {

using namespace stx;
using K = ParamKind;
using S = ParamScale;
using R = ParamRange;
using L = ParamList;

using namespace zelna::attr;

// Each entry pairs a value with its text. The "Drive Model" row starts from the text "Undefined",
// which is entry 0 here, so the two wordings must stay alike.
constexpr ParamOption kDriveModels[] = {{0, "Undefined"},   {50, "KVZ-050"},   {100, "KVZ-100"},
                                        {200, "KVZ-200"},   {400, "KVZ-400"},  {800, "KVZ-800"},
                                        {1000, "KVZ-1000"}, {1500, "KVZ-1500"}};
// The "Product Code" row starts from "KVL : Zelna", which is value 200 and not the first entry.
constexpr ParamOption kProductCodes[] = {{0, "Zelna Phase1"}, {100, "KV  : KVZ"}, {200, "KVL : Zelna"}};

// The defaults suit a whole number. Factor and precision move together in this table: 10 goes with
// one decimal, 100 with two.
constexpr DriveParam Plain(const char* name, int32_t id, const char* units, double min, double max,
                           double factor = 1, int precision = 0) {
    return {.name = name,
            .kind = K::Long,
            .id = id,
            .units = units,
            .factor = factor,
            .precision = precision,
            .range = R::Plain,
            .min = min,
            .max = max,
            .list = L::Property};
}

// Unlike Plain, these rows use the Scaled range kind and carry the kStored flag, so Plain cannot
// stand in for the two current offsets.
constexpr DriveParam ZelnaServiceInfoOffset(const char* name, int32_t id) {
    return {.name = name,
            .kind = K::Long,
            .id = id,
            .units = "mA",
            .factor = 100,
            .precision = 2,
            .range = R::Scaled,
            .min = -60000,
            .max = 60000,
            .list = L::Property,
            .flags = kStored};
}

constexpr DriveParam Switch(const char* name, int32_t id) {
    return {.name = name,
            .kind = K::Bool,
            .id = id,
            .list = L::Property,
            .falseText = "Disable",
            .trueText = "Enable"};
}

// The factory data, in the order of the property list, then the two versions.
constexpr DriveParam kZelnaServiceInfoRows[] = {
    {.name = "Drive Model",
     .kind = K::Selection,
     .id = kDriveModel,
     .dataSize = 2,
     .initialText = "Undefined",
     .list = L::Property,
     .options = kDriveModels},
    Plain("DC Bus ADC Calibration", 707, "%", -100, 100, 10, 1),
    ZelnaServiceInfoOffset("U Phase Current Offset", 602),
    ZelnaServiceInfoOffset("W Phase Current Offset", 603),
    Plain("DC Bus Voltage Offset", 701, "Volts", -100, 100),
    Plain("Analog Output CH1 Offset", 703, "mV", -1000, 1000),
    Plain("Analog Output CH2 Offset", 705, "mV", -1000, 1000),
    Plain("Analog Output CH1 Scale", 704, nullptr, -100, 100, 10, 1),
    Plain("Analog Output CH2 Scale", 706, nullptr, -100, 100, 10, 1),
    Switch("AQB Swap", kAqbSwap),
    Switch("Dynamic Brake Circuit Protection", kDynamicBrakeCircuitProtection),
    {.name = "Product Code",
     .kind = K::Selection,
     .id = kProductCode,
     .dataSize = 2,
     .initialText = "KVL : Zelna",
     .list = L::Property,
     .options = kProductCodes},
    {.name = "Firmware Version",
     .kind = K::String,
     .id = stx::attr::kFirmwareVersion,
     .list = L::Status,
     .flags = kReadOnly},
    {.name = "CPLD Version",
     .kind = K::Long,
     .id = 0x4001F,
     .factor = 100,
     .precision = 2,
     .range = R::Plain,
     .min = 0,
     .max = 9999,
     .list = L::Status,
     .flags = kReadOnly},
};

} // namespace

// The base keeps the name pointer and a span, not copies. Both must outlive the block, which the
// literal and the namespace-scope table do.
ZelnaServiceInfo::ZelnaServiceInfo()
    : ZelnaTableBlock(zelna::kServiceInfoType, "ServiceInfo", kZelnaServiceInfoRows) {
    ZRDevice*& d = GetDevice();
    const std::pair<std::unique_ptr<ZelnaCommand>*, const char*> commands[] = {
        {&m_pResetFaultHistory, "ETC09"},
        {&m_pRemoveCurrentOffset, "TAT07"},
        {&m_pServiceWrite, "ETC15"},
        {&m_pServiceTest, "TAT02"},
    };
    // Each text is cut after its third character: "ETC09" becomes command "ETC" with data "09". A
    // new entry therefore needs at least three characters.
    for (auto [command, text] : commands) {
        *command = std::make_unique<ZelnaCommand>(d);
        (*command)->SetObject(this);
        (*command)->SetCommand(std::string(text, 3), text + 3, StxStorage::UntilTok);
    }
}

ZelnaServiceInfo::~ZelnaServiceInfo() = default;

// The empty body does not call the inherited Copy either, so the flag for children makes no
// difference.
void ZelnaServiceInfo::Copy(ZRObject*, bool) {}

ZRAttribute* ZelnaServiceInfo::GetFirmwareVersion() const {
    return GetAttribute("Firmware Version");
}

ZRAttribute* ZelnaServiceInfo::GetDriveModel() const {
    return GetAttribute("Drive Model");
}

ZRAttribute* ZelnaServiceInfo::GetProductCode() const {
    return GetAttribute("Product Code");
}
