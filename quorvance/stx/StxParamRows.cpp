/*
 * Turns a table of DriveParam rows into bound and initialised attributes, one per row and in the
 * same order. Each row takes one pass through a loop: its kind picks the concrete type, then come
 * binding, units, range, scale and initial value, and last its place as a field inside a
 * composite. Later rows can depend on earlier ones, because composites are remembered by name as
 * they are made. The drive found from the owner supplies scale models, kept statuses and further
 * composites.
 */
#include "quorvance/stx/StxParamRows.h"

#include "kitbase/model/ZRAttributeField.h"
#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRCompositeAttribute.h"
#include "kitbase/model/ZRFloatAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRLongOptions.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRRangeValidation.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRStringOptions.h"
#include "kitbase/model/ZRUlongAttribute.h"
#include "kitbase/model/ZRUlongOptions.h"
#include "kitbase/model/ZRValRangeValidation.h"
#include "quorvance/stx/StxBlockSetup.h"
#include "quorvance/stx/StxDrive.h"
#include "quorvance/stx/StxIds.h"
#include "quorvance/stx/StxKeptStatuses.h"

#include <cstring>

namespace stx {

namespace {

// DefineRows casts the result with static_cast according to the same kind, so a kind added or
// changed here must be changed in its switch too.
std::unique_ptr<ZRAttribute> MakeAttribute(const DriveParam& p, ZRDevice*& device) {
    switch (p.kind) {
    case ParamKind::Ulong:
        return std::make_unique<ZRUlongAttribute>(device, p.dataSize);
    case ParamKind::Long:
        return std::make_unique<ZRLongAttribute>(device, p.dataSize);
    case ParamKind::Bool:
        return std::make_unique<ZRBoolAttribute>(device, p.dataSize, p.bit);
    case ParamKind::Float:
        return std::make_unique<ZRFloatAttribute>(device);
    case ParamKind::String:
        return std::make_unique<ZRStringAttribute>(device, p.paddedLength, NoPadding, ' ');
    case ParamKind::Composite:
        return std::make_unique<ZRCompositeAttribute>(device);
    case ParamKind::Selection:
        return std::make_unique<ZRIndexSelection>(device);
    }
    return nullptr;
}

// The option list of a selection row; the field reads the composite's characters through it.
std::unique_ptr<ZROptions> MakeOptions(const DriveParam& p, ZRObject* owner, ZRAttributeField* field,
                                       std::span<const ParamTextOption> faultOptions) {
    // A row's own text options win. The shared fault list serves only a row without them whose
    // name matches exactly, case included.
    const bool faults = p.textOptions.empty() && p.name && std::strcmp(p.name, "Fault/Warning") == 0;
    if (!p.textOptions.empty() || faults) {
        auto list = std::make_unique<ZRStringOptions>(owner);
        for (const ParamTextOption& o : faults ? faultOptions : p.textOptions)
            list->Add(o.code, o.text);
        // The field gets a plain pointer while the caller receives ownership, so the list must
        // live as long as the field uses it. Returning the unique_ptr leaves the list at the same
        // address.
        if (field)
            field->SetStringOptions(list.get());
        return list;
    }
    // Reached only without text options, so a row that has them ignores signedOptions.
    if (p.signedOptions) {
        auto list = std::make_unique<ZRLongOptions>(owner, p.dataSize);
        for (const ParamOption& o : p.options)
            list->Add(o.value, o.text);
        if (field)
            field->SetLongOptions(list.get());
        return list;
    }
    auto list = std::make_unique<ZRUlongOptions>(owner, p.dataSize);
    for (const ParamOption& o : p.options)
        list->Add(static_cast<uint32_t>(o.value), o.text);
    return list;
}

// Called only when the range is not None; any value but Plain yields a ZRValRangeValidation.
std::unique_ptr<ZRRangeValidation> MakeRange(const DriveParam& p) {
    std::unique_ptr<ZRRangeValidation> range;
    if (p.range == ParamRange::Plain)
        range = std::make_unique<ZRRangeValidation>();
    else
        range = std::make_unique<ZRValRangeValidation>();
    range->SetMin(p.min);
    range->SetMax(p.max);
    return range;
}

// A missing drive and ParamScale::None both give a default ScaleUnits, which the caller passes on
// unchecked.
block::ScaleUnits ModelsFor(StxDrive* drive, ParamScale scale) {
    if (!drive)
        return {};
    switch (scale) {
    case ParamScale::Velocity:
        return drive->GetModels(Model::Velocity);
    case ParamScale::Acceleration:
        return drive->GetModels(Model::Accel);
    case ParamScale::Position:
        return drive->GetModels(Model::Position);
    case ParamScale::Current:
        return drive->GetModels(Model::Current);
    case ParamScale::AnalogVelocity:
        return drive->GetModels(Model::AnalogVelocity);
    case ParamScale::None:
        break;
    }
    return {};
}

} // namespace

std::vector<std::unique_ptr<ZRAttribute>> DefineRows(ZRObject* owner, std::span<const DriveParam> rows,
                                                     std::span<const ParamTextOption> faultOptions) {
    std::vector<std::unique_ptr<ZRAttribute>> made;
    made.reserve(rows.size());
    // The drive that holds the owner, found once: every scaled row asks for its models.
    StxDrive* const drive = DriveOf(owner);
    // The composites made so far, by name: the fields that follow look their holder up.
    std::vector<std::pair<const char*, ZRCompositeAttribute*>> composites;
    // Takes the first composite of that name made in this call, then asks the drive, unless the
    // drive is the owner itself. The result is null if nothing matches or the drive's attribute is
    // not a composite.
    auto composite = [&](const char* name) -> ZRCompositeAttribute* {
        for (const auto& [known, attribute] : composites)
            if (std::strcmp(known, name) == 0)
                return attribute;
        // A block's value may be a field of one of the drive's composites.
        return drive && drive != owner ? dynamic_cast<ZRCompositeAttribute*>(drive->GetAttribute(name))
                                       : nullptr;
    };
    auto models = [&](Model model) { return drive ? drive->GetModels(model) : block::ScaleUnits{}; };

    for (const DriveParam& p : rows) {
        std::unique_ptr<ZRAttribute> owned = MakeAttribute(p, owner->GetDevice());
        ZRAttribute& a = *owned;
        block::Bind(a, owner, p.id, p.name ? p.name : "");
        if (p.units)
            a.SetUnits(p.units);
        if (p.userUnits == ParamScale::Velocity)
            a.SetUnitsObject(models(Model::VelocityUser).units);
        else if (p.userUnits == ParamScale::Acceleration)
            a.SetUnitsObject(models(Model::AccelUser).units);
        if (p.range != ParamRange::None)
            a.SetRangeValidation(MakeRange(p));

        // Stays null when the row names no composite or the name is not found; the row is then an
        // ordinary attribute. Start and length are narrowed to a byte, so they must lie within 0
        // to 255: 256 would become 0.
        std::unique_ptr<ZRAttributeField> field;
        if (ZRCompositeAttribute* holder = p.composite ? composite(p.composite) : nullptr)
            field = std::make_unique<ZRAttributeField>(&a, holder, static_cast<unsigned char>(p.start),
                                                       static_cast<unsigned char>(p.length));

        switch (p.kind) {
        case ParamKind::Ulong:
        case ParamKind::Long: {
            auto& value = static_cast<ZRValAttribute&>(a);
            if (p.factor != 1)
                value.SetScale(p.factor);
            value.SetPrecision(p.precision);
            block::UseScale(value, ModelsFor(drive, p.scale), p.precision);
            // A shown initial value is in the units of the scale object, so it comes after it.
            if (!(p.flags & kStored))
                value.SetValue(p.initial);
            else if (p.kind == ParamKind::Ulong)
                static_cast<ZRUlongAttribute&>(a).SetInternalValue(static_cast<uint32_t>(p.initial));
            else
                static_cast<ZRLongAttribute&>(a).SetInternalValue(static_cast<int32_t>(p.initial));
            break;
        }
        case ParamKind::Bool: {
            auto& flag = static_cast<ZRBoolAttribute&>(a);
            if (p.falseText && p.trueText)
                flag.SetStrings(p.falseText, p.trueText);
            // Any non-zero initial counts as true: 0 gives false, while 1 and 2 both give true.
            flag.SetValue(p.initial != 0);
            break;
        }
        case ParamKind::Float:
            static_cast<ZRFloatAttribute&>(a).SetValue(static_cast<float>(p.initial));
            break;
        case ParamKind::String:
        case ParamKind::Composite:
            static_cast<ZRStringAttribute&>(a).SetValue(p.initialText ? p.initialText : "");
            break;
        case ParamKind::Selection: {
            auto& selection = static_cast<ZRIndexSelection&>(a);
            // The options go in first, so that the initial choice, by text or by number, is made
            // with the list in place. The field is still held locally here, and its pointer is
            // null for a row outside any composite.
            selection.SetOptions(MakeOptions(p, owner, field.get(), faultOptions));
            if (p.initialText)
                selection.SetAsString(p.initialText);
            else
                selection.SetValue(static_cast<int32_t>(p.initial));
            break;
        }
        }
        // Placed last: the field writes the attribute's initial value into its composite. A field
        // shows the word as the drive holds it: refreshing the field reads its composite, once per
        // pass of its page. The status word is the enable state too, which is kept a while: its
        // fields take the kept state, so an open page reads it no more often than the enable check.
        if (field) {
            // Fetched before the move, since field is empty once SetField has taken it.
            ZRCompositeAttribute* holder = field->GetComposite();
            a.SetField(std::move(field));
            // Without a drive there are no kept statuses, so a status field falls to the next test
            // and refreshes from its holder.
            if (holder->GetAttribute() == attr::kStatuses && drive)
                a.AddRefreshAttribute(drive->GetKeptStatuses());
            else if (holder->GetAttribute() != attr::kNone)
                a.AddRefreshAttribute(holder);
        }
        // Each flag acts only when set, and the three are independent, so one row may carry them
        // all.
        if (p.flags & kHidden)
            a.SetHidden(true);
        if (p.flags & kReadOnly)
            a.SetWritable(false);
        if (p.flags & kDisabled)
            a.SetEnabled(false);
        // Recorded after the row's own holder was looked up, so a composite cannot find itself.
        // With composite "A" in row 0 and a field of "A" in row 1, row 1 finds it; in reverse
        // order the field would miss it. The raw pointer survives the move below, because the
        // attribute itself stays where it was allocated.
        if (p.kind == ParamKind::Composite && p.name)
            composites.emplace_back(p.name, static_cast<ZRCompositeAttribute*>(&a));
        made.push_back(std::move(owned));
    }
    return made;
}

} // namespace stx
