/*
 * Presents ten elements of one drive variable as named attributes. Init walks a table of element
 * descriptions, makes a plain value for an element without choices or a selection for one with
 * them, and files the result as a property or a status. What it makes is given a lookup function,
 * which finds the variable again through the parent drive each time it is called. Init needs the
 * parent and its variable list to be in place already; without them it leaves no attributes.
 */
#include "quorvance/merrix/ZRDeviceNetMerrix.h"

#include "kitbase/model/ZRRangeValidation.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRPyrra.h"
#include "quorvance/merrix/programming/ZRVarOptions.h"
#include "quorvance/merrix/programming/ZRVarValue.h"
#include "quorvance/merrix/programming/ZRVarValueAttribute.h"
#include "quorvance/merrix/programming/ZRVarValueIndexSelection.h"
#include "quorvance/merrix/programming/ZRVariable.h"
#include "quorvance/merrix/programming/ZRVariablesList.h"

#include <span>

using namespace merrix;

namespace {

constexpr uint32_t kDeviceNetMerrixRevision = 1;
constexpr double kMaxNodeAddress = 63;

struct DeviceNetMerrixChoice {
    uint32_t value;
    const char* text;
};

constexpr DeviceNetMerrixChoice kDataRates[] = {{0, "125kps"}, {1, "250kps"}, {2, "500kps"}, {3, "Autobaud"}};
constexpr DeviceNetMerrixChoice kDeviceNetMerrixFaultActions[] = {{0, "Fault E14"}, {1, "Ignore"}};
constexpr DeviceNetMerrixChoice kTransmit[] = {
    {0, "No Data Produced"},     {1, "Assembly Instance 9"},  {2, "Assembly Instance 10"},
    {3, "Assembly Instance 11"}, {4, "Assembly Instance 12"}, {5, "Assembly Instance 13"},
    {6, "Assembly Instance 14"}, {7, "Assembly Instance 15"}, {8, "Assembly Instance 16"}};
constexpr DeviceNetMerrixChoice kReceive[] = {
    {0, "No Data Consumed"},    {1, "Assembly Instance 1"}, {2, "Assembly Instance 2"},
    {3, "Assembly Instance 3"}, {4, "Assembly Instance 4"}, {5, "Assembly Instance 5"},
    {6, "Assembly Instance 6"}, {7, "Assembly Instance 7"}, {8, "Assembly Instance 8"}};
constexpr DeviceNetMerrixChoice kFaultStatus[] = {{0, "No Fault"}, {1, "Idle Fault"}, {2, "Comm Fault"}};

// Describes one array element. Its position in kElements is the index of the element it stands
// for, so entries can't be reordered or dropped without binding names to the wrong values.
struct Element {
    const char* name;
    std::span<const DeviceNetMerrixChoice> choices; // empty: a plain value
    bool status;
};

// Element by element.
constexpr Element kElements[] = {
    {"Node Address", {}, false},
    {"Data Rate", kDataRates, false},
    {"Module Fault Action", kDeviceNetMerrixFaultActions, false},
    {"Idle Fault Action", kDeviceNetMerrixFaultActions, false},
    {"Comm Fault Action", kDeviceNetMerrixFaultActions, false},
    {"I/O Transmit Select", kTransmit, false},
    {"I/O Receive Select", kReceive, false},
    {"Fault Status", kFaultStatus, true},
    {"Loader Version", {}, true},
    {"Server Version", {}, true},
};
// Init indexes the table up to kElementCount, so a shorter table would be read past its end.
static_assert(std::size(kElements) == ZRDeviceNetMerrix::kElementCount);

} // namespace

ZRDeviceNetMerrix::ZRDeviceNetMerrix() {
    SetClass(kDeviceNetType);
    SetVersion(kDeviceNetMerrixRevision);
}

ZRDeviceNetMerrix::~ZRDeviceNetMerrix() = default;

// Null when the parent is not a ZRPyrra, when it has no list of global variables, or when the
// child of that name is not a variable. The index goes on to GetElement unchecked.
ZRVarValue* ZRDeviceNetMerrix::ElementOf(int index) {
    auto* drive = dynamic_cast<ZRPyrra*>(GetParent());
    ZRVariablesList* list = drive ? drive->GetGlobalVariables() : nullptr;
    auto* variable = list ? dynamic_cast<ZRVariable*>(list->FindChild(kVariableName)) : nullptr;
    return variable ? variable->GetElement(index) : nullptr;
}

// Gives null for every index while the vector is empty, as it is before Init or after Init found
// no variable.
ZRAttribute* ZRDeviceNetMerrix::GetElementAttribute(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_Attributes.size()
               ? m_Attributes[static_cast<size_t>(index)].get()
               : nullptr;
}

void ZRDeviceNetMerrix::Init() {
    ZRObject::Init();
    SetClass(kDeviceNetType);
    SetVersion(kDeviceNetMerrixRevision);
    GetName().SetValue("Device Net");
    m_Attributes.clear();
    // Element 0 stands for the whole variable here: if it can't be found, no attribute is made.
    if (!ElementOf(0))
        return;
    for (int i = 0; i < kElementCount; ++i) {
        const Element& e = kElements[i];
        // Captures i by value, so each attribute keeps looking up its own element after the loop
        // has moved on.
        auto source = [this, i] { return ElementOf(i); };
        std::unique_ptr<ZRAttribute> made;
        // Node Address and the two versions have no choices and become plain values; the other
        // seven become selections.
        if (e.choices.empty()) {
            auto value = std::make_unique<ZRVarValueAttribute>(GetDevice());
            value->SetTargetSource(source);
            made = std::move(value);
        } else {
            auto selection = std::make_unique<ZRVarValueIndexSelection>(GetDevice());
            auto options = std::make_unique<ZRVarOptions>(this, ElementOf(i), 0);
            options->SetTargetSource(source);
            for (const DeviceNetMerrixChoice& c : e.choices)
                options->Add(c.value, c.text);
            selection->SetObject(this);
            selection->SetOptions(std::move(options));
            // The element's current value, taken before the id is given so that nothing is written.
            int index = 0;
            // The options now belong to the selection and are reached through it; the cast holds
            // because a ZRVarOptions was just handed over.
            auto* list = static_cast<ZRVarOptions*>(selection->GetOptions());
            // A Data Rate of 2 finds the choice "500kps" and selects it. The cast by way of
            // int32_t turns -1 into 0xFFFFFFFF, which matches no choice, and then SetValue is not
            // called.
            if (ZRVarValue* element = ElementOf(i);
                element &&
                list->FindValue(static_cast<uint32_t>(static_cast<int32_t>(element->GetValue())), index))
                selection->SetValue(index);
            selection->Define(variable::kElement);
            made = std::move(selection);
        }
        made->SetObject(this);
        made->SetName(e.name);
        // Only Node Address gets a range, 0 to 63, the node addresses that DeviceNet allows.
        if (i == 0) {
            auto range = std::make_unique<ZRRangeValidation>();
            range->SetMin(0);
            range->SetMax(kMaxNodeAddress);
            made->SetRangeValidation(std::move(range));
            made->Refresh(false);
        }
        if (e.status) {
            made->SetWritable(false);
            AddStatus(made.get());
        } else {
            AddProperty(made.get());
        }
        // Appended in element order without gaps, which lets GetElementAttribute use the element
        // number as the index.
        m_Attributes.push_back(std::move(made));
    }
}
