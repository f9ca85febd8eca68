/*
 * Gives a block's attributes their owner, id, name, default, range and scale, and finds them again
 * by id or name. The helpers build on each other: Bind sets the identity, BindNumber adds the
 * default and, in its longer form, a stored range. The default is set as a display value, so
 * UseScale belongs after BindNumber when the default is meant as the stored value.
 */
#include "kitbase/model/ZRBlockSetup.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRRangeValidation.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRValAttribute.h"
#include "kitbase/model/ZRValRangeValidation.h"

#include <memory>

namespace block {

namespace {

// The Range type decides which value the limits apply to; the attribute takes over the new object.
template <class Range> void SetRange(ZRAttribute& attribute, double lo, double hi) {
    auto range = std::make_unique<Range>();
    range->SetMin(lo);
    range->SetMax(hi);
    attribute.SetRangeValidation(std::move(range));
}

// Lists are searched in the order properties, status, miscellaneous, and the first match wins;
// null entries are skipped.
template <class Match> ZRAttribute* Find(ZRObject* object, Match&& match) {
    if (!object)
        return nullptr;
    for (const ZRObject::AttributeList* list :
         {&object->GetProperties(), &object->GetStatus(), &object->GetMiscAttributes()})
        for (ZRAttribute* a : *list)
            if (a && match(*a))
                return a;
    return nullptr;
}

} // namespace

void Init(ZRObject& block, int32_t type, uint32_t version, const std::string& name) {
    block.SetClass(type);
    block.SetVersion(version);
    block.GetName().SetValue(name);
}

void Bind(ZRAttribute& attribute, ZRObject* owner, int32_t id, std::string_view name) {
    attribute.SetObject(owner);
    attribute.Define(id);
    attribute.SetName(name);
}

void BindNumber(ZRValAttribute& attribute, ZRObject* owner, int32_t id, std::string_view name,
                double defaultValue) {
    Bind(attribute, owner, id, name);
    attribute.SetValue(defaultValue);
}

void BindNumber(ZRValAttribute& attribute, ZRObject* owner, int32_t id, std::string_view name,
                double defaultValue, double lo, double hi) {
    BindNumber(attribute, owner, id, name, defaultValue);
    StoredRange(attribute, lo, hi);
}

void StoredRange(ZRAttribute& attribute, double lo, double hi) {
    SetRange<ZRValRangeValidation>(attribute, lo, hi);
}

void PlainRange(ZRAttribute& attribute, double lo, double hi) {
    SetRange<ZRRangeValidation>(attribute, lo, hi);
}

void CopyOf(ZRValAttribute& copy, ZRValAttribute& source) {
    copy.SetObject(source.GetObject());
    copy.SetName(source.GetName());
    copy.SetUnits(source.GetUnits());
    copy.SetScale(source.GetScale());
    copy.SetPrecision(source.GetPrecision());
    // The attribute takes its range as a unique_ptr, so the copy needs an object of its own. A
    // source without a range leaves the copy's range as it was.
    const ZRRangeValidation* range = source.GetRangeValidation();
    if (!range)
        return;
    // The real type must be kept: copied as the base class, a stored range would become a plain
    // one and test the shown value instead.
    if (auto* stored = dynamic_cast<const ZRValRangeValidation*>(range))
        copy.SetRangeValidation(std::make_unique<ZRValRangeValidation>(*stored));
    else
        copy.SetRangeValidation(std::make_unique<ZRRangeValidation>(*range));
}

ZRAttribute* FindAttribute(ZRObject* object, int32_t id) {
    // Otherwise a search for "no id" could return an attribute that merely lacks one.
    if (id == ZRObject::kNoAttribute)
        return nullptr;
    return Find(object, [id](ZRAttribute& a) { return a.GetAttribute() == id; });
}

ZRAttribute* FindAttribute(ZRObject* object, const std::string& name) {
    return Find(object, [&name](ZRAttribute& a) { return a.GetName() == name; });
}

void UseScale(ZRValAttribute& attribute, const ScaleUnits& models, int precision) {
    attribute.SetPrecision(precision);
    if (models.scale)
        attribute.SetScaleObject(models.scale);
    if (models.units)
        attribute.SetUnitsObject(models.units);
}

} // namespace block
