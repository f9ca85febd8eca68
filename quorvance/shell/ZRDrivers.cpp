/*
 * Runs the dialog that lists, adds and removes the children of a drivers folder. The list box and
 * m_Entries are parallel: row i shows the name of m_Entries[i], so each change must touch both at
 * the same index. Adding checks the chosen file and leaves the work to the loader passed in, while
 * removing deletes the child itself and then has an on-line device save its power-up values.
 */
#include "quorvance/shell/ZRDrivers.h"

#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Modal.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/ui/CommonDialogs.h"

#include <system_error>
#include <utility>

using platform::core::IDOK;
using platform::ui::ControlSpec;

ZRDrivers::ZRDrivers(QWidget* parent, ZRObject* driversFolder, Loader loader)
    : platform::ui::Dialog(IDD, "Drivers",
                           {ControlSpec::Static(-1, "Installed Drivers:"), ControlSpec::List(IDC_DRIVERS),
                            ControlSpec::Button(IDC_ADD, "Add..."), ControlSpec::Button(IDC_REMOVE, "Remove"),
                            ControlSpec::DefaultButton(IDC_OK, "Ok")},
                           parent),
      m_pFolder(driversFolder), m_Loader(std::move(loader)) {}

bool ZRDrivers::OnInitDialog() {
    platform::ui::Dialog::OnInitDialog();
    // Cleared first, so that a second initialisation does not list the children twice. Without a
    // folder the list is simply empty.
    m_Entries.clear();
    std::vector<std::string> names;
    if (m_pFolder) {
        for (ZRObject* child : m_pFolder->GetChildren()) {
            names.push_back(child->GetName().GetAsString());
            m_Entries.push_back(child);
        }
    }
    SetItems(IDC_DRIVERS, names);
    return true;
}

void ZRDrivers::OnButton(int id) {
    switch (id) {
    case IDC_ADD:
        OnAdd();
        break;
    case IDC_REMOVE:
        OnRemove();
        break;
    case IDC_OK:
        EndDialog(IDOK);
        break;
    default:
        platform::ui::Dialog::OnButton(id);
        break;
    }
}

void ZRDrivers::OnAdd() {
    platform::ui::FileDialog dialog(
        true, {}, "*.exe", platform::ui::FD_HIDEREADONLY | platform::ui::FD_OVERWRITEPROMPT, "*.exe");
    if (dialog.DoModal() != IDOK)
        return;
    std::string path = dialog.GetPathName();
    uint64_t size = 0;
    // The size is read before the loader runs, so an unreadable or oversized file never reaches
    // the folder.
    if (!platform::core::FileSystem::FileSize(path, size)) {
        platform::core::MessageBox(platform::core::Format("Cannot open the file %s.", path.c_str()));
        return;
    }
    if (static_cast<long long>(size) > kMaxDriverSize) {
        platform::core::MessageBox("Drivers must be a size less than 400Kb.");
        return;
    }
    if (!m_pFolder || !m_Loader)
        return;
    ZRObject* added = nullptr;
    // Both kinds of error are shown and end the add before the list is touched, so the list never
    // gains a row for a failed load.
    try {
        added = m_Loader(m_pFolder, path);
    } catch (const ZRError& e) {
        platform::core::MessageBox(e.GetComboMessage());
        return;
    } catch (const platform::core::SystemError& e) {
        platform::core::MessageBox(e.what());
        return;
    }
    // Null is not an error: no new child was made, so there is no row to append.
    if (!added)
        return;
    m_Entries.push_back(added);
    std::vector<std::string> names = GetItems(IDC_DRIVERS);
    names.push_back(added->GetName().GetAsString());
    SetItems(IDC_DRIVERS, names);
}

void ZRDrivers::OnRemove() {
    // The range check also covers an empty list and no selection, when the index is negative.
    int index = GetSelection(IDC_DRIVERS);
    if (!m_pFolder || index < 0 || index >= static_cast<int>(m_Entries.size()))
        return;
    ZRObject* child = m_Entries[static_cast<size_t>(index)];
    try {
        // Out of the folder and deleted.
        std::unique_ptr<ZRObject> gone = child->Remove();
    } catch (const ZRError& e) {
        // A driver the storage kept stays in the folder, and so does its entry.
        platform::core::MessageBox(e.GetComboMessage());
        return;
    }
    // Reached only once the child is gone, so that the saved values no longer include it. From
    // here on its pointer in m_Entries must not be used, only erased.
    SavePowerUpValues();
    m_Entries.erase(m_Entries.begin() + index);
    std::vector<std::string> names = GetItems(IDC_DRIVERS);
    names.erase(names.begin() + index);
    SetItems(IDC_DRIVERS, names);
}

void ZRDrivers::SavePowerUpValues() {
    // On line the drive's device runs the drive's "Save Power Up Values" command and shows its errors.
    ZRDevice* device = m_pFolder ? m_pFolder->GetDevice() : nullptr;
    if (device && !device->IsOffLine())
        device->SavePowerUpValues();
}
