/*
 * Builds an object's attributes and commands from constant tables, so that a drive object is
 * described by rows instead of code. DefineAttributes and DefineCommands walk their table once,
 * make one heap object per row, bind it to the owner and put a plain pointer to it on the list the
 * row asks for. The returned vectors own what was made, so the caller must keep them for as long
 * as the owner's lists are used. AttributeOf and CommandOf search those vectors afterwards.
 */
#include "quorvance/merrix/MerrixBlockRows.h"

#include "kitbase/model/ZR3232Attribute.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRRangeValidation.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRValStringLength.h"
#include "quorvance/merrix/MerrixIds.h"

namespace merrix {

namespace {

// The concrete type follows from the row's kind alone, and DefineAttributes casts back to it on
// the strength of the same kind. It also dereferences the result at once, so a new AttrKind needs
// its own case here before a row uses it.
std::unique_ptr<ZRAttribute> Make(const AttrRow& row, ZRDevice*& device) {
    switch (row.kind) {
    case AttrKind::Long:
        return std::make_unique<ZRLongAttribute>(device, row.size);
    case AttrKind::Ulong:
        return std::make_unique<ZRUlongAttribute>(device, row.size);
    case AttrKind::Float:
        return std::make_unique<ZRFloatAttribute>(device);
    case AttrKind::Bool:
        return std::make_unique<ZRBoolAttribute>(device, row.size, row.bit);
    case AttrKind::Fixed3232:
        return std::make_unique<ZR3232Attribute>(device);
    case AttrKind::Selection:
        return std::make_unique<ZRIndexSelection>(device);
    case AttrKind::Text:
        return std::make_unique<ZRStringAttribute>(device, 0, NoPadding, ' ');
    }
    return nullptr;
}

} // namespace

void InitObject(ZRObject& object, int32_t type, uint32_t version, const std::string& name) {
    object.SetClass(type);
    object.SetVersion(version);
    object.GetName().Define(attr::kName);
    object.GetName().SetValue(name);
}

std::vector<std::unique_ptr<ZRAttribute>> DefineAttributes(ZRObject& owner, std::span<const AttrRow> rows) {
    std::vector<std::unique_ptr<ZRAttribute>> made;
    // Room for the rows is taken up front, so the push_back at the end of the loop cannot
    // reallocate and fail after the owner's list already holds the pointer.
    made.reserve(rows.size());
    for (const AttrRow& row : rows) {
        std::unique_ptr<ZRAttribute> owned = Make(row, owner.GetDevice());
        ZRAttribute& a = *owned;
        a.SetObject(&owner);
        a.Define(row.id);
        a.SetName(row.name);
        a.SetUnits(row.units);
        a.SetFirstVersion(row.firstVersion);
        // Both texts are needed: a row with just one of them leaves the attribute's strings as
        // constructed.
        if (row.kind == AttrKind::Bool && row.falseText && row.trueText)
            static_cast<ZRBoolAttribute&>(a).SetStrings(row.falseText, row.trueText);
        if (row.kind == AttrKind::Selection) {
            auto options = std::make_unique<ZRLongOptions>(&owner, row.size);
            for (const AttrOption& o : row.options)
                options->Add(o.value, o.text, o.firstVersion);
            static_cast<ZRIndexSelection&>(a).SetOptions(std::move(options));
        }
        if (row.kind == AttrKind::Text && row.maxLength > 0)
            static_cast<ZRStringAttribute&>(a).SetLengthValidation(
                std::make_unique<ZRValStringLength>(row.maxLength, 0));
        if (row.ranged) {
            auto range = std::make_unique<ZRRangeValidation>();
            range->SetMin(row.min);
            range->SetMax(row.max);
            a.SetRangeValidation(std::move(range));
        }
        // Comes after the strings, options and range, so the display text is set on a fully
        // described attribute. The test is on the pointer, so an empty text is set too.
        if (row.initial)
            a.SetAsString(row.initial);
        switch (row.list) {
        case AttrList::Property:
            owner.AddProperty(&a);
            break;
        case AttrList::Status:
            a.SetWritable(false);
            owner.AddStatus(&a);
            break;
        case AttrList::Misc:
            owner.AddMiscAttribute(&a);
            break;
        // Such an attribute is reached only through the returned vector.
        case AttrList::None:
            break;
        }
        made.push_back(std::move(owned));
    }
    return made;
}

std::vector<std::unique_ptr<ZRCommand>> DefineCommands(ZRObject& owner, std::span<const CommandRow> rows) {
    std::vector<std::unique_ptr<ZRCommand>> made;
    made.reserve(rows.size());
    for (const CommandRow& row : rows) {
        auto command = std::make_unique<ZRCommand>(owner.GetDevice());
        command->SetObject(&owner);
        command->Define(row.service);
        command->SetFirstVersion(row.firstVersion);
        command->SetEnabled(row.enabled);
        // An unlisted command is still made and returned, so CommandOf finds it.
        if (row.listed)
            owner.AddCommand(command.get());
        made.push_back(std::move(command));
    }
    return made;
}

ZRAttribute* AttributeOf(const std::vector<std::unique_ptr<ZRAttribute>>& made, std::span<const AttrRow> rows,
                         int32_t id) {
    // made[i] belongs to rows[i] because DefineAttributes makes one attribute per row in order, so
    // both arguments must come from the same table.
    for (size_t i = 0; i < rows.size() && i < made.size(); ++i)
        if (rows[i].id == id)
            return made[i].get();
    return nullptr;
}

ZRCommand* CommandOf(const std::vector<std::unique_ptr<ZRCommand>>& made, int32_t service) {
    for (const auto& c : made)
        if (c->GetService() == service)
            return c.get();
    return nullptr;
}

bool IsOnLine(ZRObject& object) {
    ZRDevice* device = object.GetDevice();
    return device && !device->IsOffLine();
}

} // namespace merrix
