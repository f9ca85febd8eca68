/*
 * Presents a variable element as a choice among options and reads the chosen index through those
 * options. Refresh goes to storage only when IsReadValid agrees, and hands the index it reads to
 * TakeIndex.
 */
#include "quorvance/merrix/programming/ZRVarValueIndexSelection.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZROptions.h"
#include "platform/core/Modal.h"

ZRVarValueIndexSelection::ZRVarValueIndexSelection(ZRDevice*& device) : ZRIndexSelection(device) {}

ZRVarValueIndexSelection::~ZRVarValueIndexSelection() = default;

bool ZRVarValueIndexSelection::IsReadValid() {
    ZRDevice* device = GetDevice();
    // On line, being readable is enough; off line the element must be writable as well.
    // IsWriteValid mirrors this.
    return device && GetObject() && IsReadable() && (!device->IsOffLine() || IsWritable());
}

bool ZRVarValueIndexSelection::IsWriteValid() {
    ZRDevice* device = GetDevice();
    return device && GetObject() && IsWritable() && (!device->IsOffLine() || IsReadable());
}

bool ZRVarValueIndexSelection::SetValue(int32_t index) {
    ZROptions* options = GetOptions();
    if (!options || !options->IsValid(index))
        return false;
    return ZRIndexSelection::SetValue(index);
}

bool ZRVarValueIndexSelection::Refresh(bool force) {
    if (ZRAttribute::Refresh(force))
        return true;
    ZROptions* options = GetOptions();
    ZRStorage* storage = GetStorage();
    // With no way to read, the current choice stands and the refresh counts as done.
    if (!options || !storage || !IsReadValid() || !HasId())
        return true;
    // ReadValue starts from the current index and may replace it.
    int index = GetValue();
    try {
        if (!options->ReadValue(storage, GetClassId(), GetInstance(), GetAttribute(), index))
            return false;
    } catch (const ZRError& error) {
        if (IsOffLine()) {
            ShowNamed(error.GetMessage());
            Save();
            return false;
        }
        const std::string question = WithName(error.GetMessage()) + "\nDo you want to save this parameter?";
        if (platform::core::MessageBox(question, {}, platform::core::MB_YESNO) == platform::core::IDYES)
            return Save();
        // Once unreadable, the element fails IsReadValid, so later refreshes stop before the read
        // and the question.
        SetReadable(false);
        return false;
    }
    TakeIndex(index, force);
    return true;
}
