/*
 * Runs the base set-up first, then gives the object its own class, version and name.
 */
#include "quorvance/shell/ZRMonitor.h"

#include "kitbase/model/ZRStringAttribute.h"

void ZRMonitor::Init() {
    ZRObject::Init();
    SetClass(kType);
    SetVersion(1);
    GetName().SetValue("Monitor");
}
