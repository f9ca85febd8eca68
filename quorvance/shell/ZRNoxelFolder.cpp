/*
 * Sets the folder's class on construction; the name attribute is defined later, in Init.
 */
#include "quorvance/shell/ZRNoxelFolder.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/shell/QuorvanceTypeIds.h"

ZRNoxelFolder::ZRNoxelFolder() {
    SetClass(kFolderType);
}

void ZRNoxelFolder::Init() {
    ZRObject::Init();
    GetName().Define(kNameAttribute);
}
