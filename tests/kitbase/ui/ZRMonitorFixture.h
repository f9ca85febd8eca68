// A monitor over a test drive: a monitor tree of four long parameters in nested groups, a row
// factory of read-only value rows, a node manager that hands out the tree, settings and set-ups in a
// temporary directory, and a harness page of the test's own.
#pragma once

#include "support/ModalScript.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/model/FakeStorage.h"
#include "support/model/ScopedPage.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"
#include "support/model/UserSettingsDataMgr.h"
#include "support/ui/UiTestApp.h"

#include "kitbase/model/ZRBaseGlobalDataMgr.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRTest.h"
#include "kitbase/ui/CGridControlFactory.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRAttributeRow.h"
#include "kitbase/ui/ZRMonitorRowFactory.h"
#include "kitbase/ui/ZRMonitorSaveDlg.h"
#include "kitbase/ui/ZRMonitorSetup.h"
#include "kitbase/ui/ZRMonitorView.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Settings.h"
#include "platform/ui/CellControl.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Expecting status to be true pins down how the monitor calls its row factory: it asks for status
// rows.
class MonitorRowFactory : public ZRMonitorRowFactory {
public:
    std::unique_ptr<ZRGridRow> CreateRow(ZRAttribute* attribute, bool status) override {
        EXPECT_TRUE(status);
        return std::make_unique<ZRAsStringRow>(attribute, nullptr);
    }
};

// A node manager whose monitor tree is the one it is given (owned).
class MonitorNodeMgr : public ZRNodeMgr {
public:
    explicit MonitorNodeMgr(ZRObject* object) : ZRNodeMgr(nullptr, object, nullptr) {}
    void Initialize() override {}
    // Takes ownership and drops the tree held before. Null is allowed and leaves the manager
    // without a tree, which one test relies on.
    void SetTree(ZRPropertyGroup* tree) { m_pMonitorGroup.reset(tree); }
};

class MonitorTest : public testing::Test {
protected:
    static constexpr const char* kValueName = "Tarvik";

    // The two environment variables point settings and set-ups into the temporary directory, so
    // they have to be set before anything reads a setting. The device gets the negated flag: a
    // default-built fixture has an off-line drive.
    explicit MonitorTest(bool onLine = false)
        : m_Data("XDG_DATA_HOME", temp.File("data")), m_Config("QUORVANCE_CONFIG_DIR", temp.File("config")),
          device(&storage, !onLine) {
        TestApp();
        // The three factories are installed program-wide by address and are members of this
        // fixture, so the destructor has to take them out again.
        platform::ui::SetControlFactory(&controls);
        ZRMonitorView::SetFactory(&rows);
        ZRMonitorSetup::SetFactory(&rows);
        object.Init();
        object.Create(&device);
        object.GetName().SetValue("Drive1");
        const char* names[] = {"Current", "Speed", "Gain", "Peak"};
        // The values are 10, 20, 30 and 40 in the order of the names. Speed, for example, is index
        // 1 and holds 20; tests compare grid cells with these numbers.
        for (size_t i = 0; i < 4; ++i) {
            object.Long(i).SetName(names[i]);
            object.Long(i).SetValue(static_cast<int32_t>(10 * (i + 1)));
        }
        // Named and hidden before MakeTree puts it in the tree between two visible attributes.
        secret.SetObject(&object);
        secret.Define(90);
        secret.SetName("Secret");
        secret.SetHidden(true);
        node = std::make_unique<MonitorNodeMgr>(&object);
        node->SetTree(MakeTree());
        dataMgr = std::make_unique<UserSettingsDataMgr>();
    }
    // The order matters: the views go first because they hold plain pointers to the node manager
    // and the data manager, then the manager with its tree, which points at attributes of the
    // fixture. The factories are cleared last, before the members they point to are destroyed.
    ~MonitorTest() override {
        views.clear();
        node.reset();
        ZRMonitorView::SetFactory(nullptr);
        ZRMonitorSetup::SetFactory(nullptr);
        platform::ui::SetControlFactory(nullptr);
    }

    // Drive1: Motor (Current, Speed, a hidden Secret), Loop (Gain; Inner (Peak)), Empty.
    ZRPropertyGroup* MakeTree() {
        // A plain new, because the result is handed to SetTree, which takes it over. The groups
        // belong to the tree, but the attributes are passed by address and stay members of the
        // fixture.
        auto* tree = new ZRPropertyGroup;
        tree->SetName("Drive1");
        auto* motor = Group(tree, "Motor");
        motor->AddProperty(&object.Long(0));
        motor->AddProperty(&secret);
        motor->AddProperty(&object.Long(1));
        auto* loop = Group(tree, "Loop");
        loop->AddProperty(&object.Long(2));
        // The inner group is added after Gain, so tests can tell whether attributes or sub-groups
        // are visited first.
        Group(loop, "Inner")->AddProperty(&object.Long(3));
        Group(tree, "Empty");
        return tree;
    }
    // The plain pointer is taken before the move and stays valid afterwards, because the group
    // itself does not move; the parent owns it.
    static ZRPropertyGroup* Group(ZRPropertyGroup* parent, const char* name) {
        auto made = std::make_unique<ZRPropertyGroup>();
        ZRPropertyGroup* group = made.get();
        group->SetName(name);
        parent->AddGroup(std::move(made));
        return group;
    }
    ZRPropertyGroup* Tree() { return node->GetMonitorTree(); }

    // A monitor window as its node manager opens it.
    ZRMonitorView* Open() {
        // The object, controller, data manager and value name are set before OnInitialUpdate. The
        // returned pointer stays valid when a later Open makes the vector grow, since only the
        // owning pointers move and not the views.
        auto& view = views.emplace_back(std::make_unique<ZRMonitorView>());
        view->SetObject(&object);
        view->SetController(node.get());
        view->SetDataMgr(dataMgr.get());
        view->SetRegistryValueName(kValueName);
        view->OnInitialUpdate();
        view->SetMonitorTitle();
        view->resize(600, 400);
        return view.get();
    }

    // ---- files and settings
    std::string SetupPath(const std::string& name) { return views.front()->GetSetupPath(name); }
    // Needs a window that is already open, because the path comes from the first view. The
    // directory is made first since a file stream does not create one, and binary mode keeps line
    // ends as the test wrote them.
    void WriteSetup(const std::string& name, const std::string& text) {
        platform::core::FileSystem::MakeDirectories(views.front()->GetSetupDir());
        std::ofstream(SetupPath(name), std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string, so comparing with the full expected text
    // also proves that the file exists.
    std::string ReadSetup(const std::string& name) {
        std::ifstream in(SetupPath(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The default set-up as the settings file holds it.
    static std::string StoredDefault() {
        // The fallback text tells a default that was never written from one that was stored, even
        // from a stored empty name.
        return platform::core::Settings::User().ReadString("Monitor", kValueName, "<none>");
    }
    // As the program's settings key holds it.
    void StoreDefault(const std::string& name) {
        dataMgr->OpenUserSection("Monitor", true, true);
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(dataMgr->GetUserKey().SetStringValue(kValueName, name));
    }

    // ---- the grid: names of column 1 per row, header rows in brackets
    static std::vector<std::string> Shown(ZRMonitorView& view) {
        std::vector<std::string> out;
        ZRPropertiesGrid& grid = *view.GetGrid();
        // Row 0 holds the column headings, so counting starts at 1 and includes the last row.
        for (int row = 1; row <= grid.RowCount(); ++row) {
            // A row that is not an attribute row counts as a group header. A set-up with only
            // Speed in Motor therefore gives "[Motor]" and then "Speed".
            const bool header = !dynamic_cast<ZRAttributeRow*>(grid.RowAt(row));
            out.push_back(header ? "[" + grid.Value(row, 1) + "]" : grid.Value(row, 1));
        }
        return out;
    }

    // ---- the set-up-name dialog
    static void Select(platform::ui::Dialog& dialog, const std::string& entry) {
        auto* list = qobject_cast<QListWidget*>(dialog.Item(ZRMonitorSaveDlg::IDC_LIST));
        ASSERT_NE(list, nullptr);
        // The match is exact, so "A" does not find an entry that reads "A (default)"; the caller
        // has to pass the text as the list shows it.
        const auto found = list->findItems(QString::fromStdString(entry), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry;
        list->setCurrentItem(found.front());
    }
    // The load dialog picks the entry and presses OK.
    static void ExpectLoad(ModalScript& script, const std::string& entry) {
        // The entry is captured by value because the callback runs when the dialog opens, long
        // after this function has returned.
        script.Expect(platform::core::ModalKind::Dialog, "Load",
                      platform::ui::PressDialogButton(
                          platform::core::IDOK, [entry](platform::ui::Dialog& d) { Select(d, entry); }));
    }
    // The save dialog takes the name (and the default box) and presses OK.
    static void ExpectSave(ModalScript& script, const std::string& name, bool asDefault = false) {
        // With the box left unticked the stored default has to stay as it was. The name replaces
        // whatever text the dialog proposed.
        script.Expect(
            platform::core::ModalKind::Dialog, "Save As",
            platform::ui::PressDialogButton(platform::core::IDOK, [name, asDefault](platform::ui::Dialog& d) {
                d.SetItemText(ZRMonitorSaveDlg::IDC_NAME, name);
                d.SetCheck(ZRMonitorSaveDlg::IDC_DEFAULT, asDefault ? 1 : 0);
            }));
    }

    // The order of these members matters: the directory is needed to build the two environment
    // overrides, the storage to build the device, and the object to build the hidden attribute. In
    // reverse, the directory is the last of them to be destroyed.
    TempDir temp;
    ScopedEnv m_Data;
    ScopedEnv m_Config;
    CGridControlFactory controls;
    MonitorRowFactory rows;
    FakeStorage storage;
    TestDevice device;
    TestObject object{TestObject::kClass, 4};
    ZRLongAttribute secret{object.GetDevice(), 4};
    std::unique_ptr<MonitorNodeMgr> node;
    std::unique_ptr<UserSettingsDataMgr> dataMgr;
    std::vector<std::unique_ptr<ZRMonitorView>> views;
};
