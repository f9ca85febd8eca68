// Monitor window: loading a set-up whose lines alternate between two groups, so that every line
// gets a header row of its own (the worst case for the grid's covered cells).
#include "kitbase/model/ZRBaseGlobalDataMgr.h"
#include "kitbase/model/ZRLongAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/CGridControlFactory.h"
#include "kitbase/ui/ZRAsStringRow.h"
#include "kitbase/ui/ZRMonitorRowFactory.h"
#include "kitbase/ui/ZRMonitorView.h"
#include "kitbase/ui/ZRNodeMgr.h"
#include "kitbase/ui/ZRPropertiesGrid.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Settings.h"
#include "platform/ui/CellControl.h"

#include "support/model/FakeStorage.h"
#include "support/model/TestDevice.h"
#include "support/model/TestObjects.h"
#include "support/model/UserSettingsDataMgr.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Gives every attribute the same plain row and ignores the flag, so the choice of row type does
// not vary with the attribute. SetFactory takes the address of a local instance, so that instance
// has to outlive every view.
class Rows : public ZRMonitorRowFactory {
public:
    std::unique_ptr<ZRGridRow> CreateRow(ZRAttribute* attribute, bool) override {
        return std::make_unique<ZRAsStringRow>(attribute, nullptr);
    }
};

// Lets the benchmark hand in its own monitor tree: Initialize builds nothing, and SetTree takes
// ownership of the groups.
class Node : public ZRNodeMgr {
public:
    explicit Node(ZRObject* object) : ZRNodeMgr(nullptr, object, nullptr) {}
    void Initialize() override {}
    void SetTree(std::unique_ptr<ZRPropertyGroup> tree) { m_pMonitorGroup = std::move(tree); }
};

// The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The parent
// owns the group; the returned pointer lets calls nest.
ZRPropertyGroup* AddGroup(ZRPropertyGroup& parent, const char* name) {
    auto group = std::make_unique<ZRPropertyGroup>();
    group->SetName(name);
    ZRPropertyGroup* added = group.get();
    parent.AddGroup(std::move(group));
    return added;
}

void BM_LoadAlternatingSetup(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    // The process id keeps two runs at the same time out of each other's files.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("bench_monitor_" + std::to_string(::getpid()));
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("QUORVANCE_CONFIG_DIR", (root / "config").c_str(), 1);

    CGridControlFactory controls;
    platform::ui::SetControlFactory(&controls);
    Rows rows;
    ZRMonitorView::SetFactory(&rows);
    FakeStorage storage;
    TestDevice device(&storage, true);
    TestObject object(TestObject::kClass, 2);
    object.Init();
    object.Create(&device);
    object.GetName().SetValue("Drive1");
    object.Long(0).SetName("Current");
    object.Long(1).SetName("Peak");
    auto tree = std::make_unique<ZRPropertyGroup>();
    tree->SetName("Drive1");
    AddGroup(*tree, "Motor")->AddProperty(&object.Long(0));
    // The inner call returns Loop, which becomes the parent of Inner, giving the path
    // Drive1*Loop*Inner*Peak used in the set-up.
    AddGroup(*AddGroup(*tree, "Loop"), "Inner")->AddProperty(&object.Long(1));
    Node node(&object);
    node.SetTree(std::move(tree));
    UserSettingsDataMgr data;

    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<ZRMonitorView>();
        view->SetObject(&object);
        view->SetController(&node);
        view->SetDataMgr(&data);
        view->SetRegistryValueName("Bench");
        view->OnInitialUpdate();
        view->show();
        // Handles the events raised by show() now, so that they do not count in the timed part.
        QApplication::processEvents();
        platform::core::FileSystem::MakeDirectories(view->GetSetupDir());
        {
            // The inner block closes the stream, so the whole file is written before OnDisplayRows
            // runs.
            std::ofstream out(view->GetSetupPath("Alternating"), std::ios::binary);
            out << ZRMonitorView::kFileVersionLine << "\r\nFormat:0\r\n";
            // Even i writes the Motor line and odd i the Inner line, so no two neighbours share a
            // group: four entries give Current, Peak, Current, Peak.
            for (int i = 0; i < entries; ++i)
                out << (i % 2 ? "Drive1*Loop*Inner*Peak\r\n" : "Drive1*Motor*Current\r\n");
        }
        data.OpenUserSection("Monitor", true, true);
        // The value name must match the one given to SetRegistryValueName, and the value the file
        // name written above.
        data.GetUserKey().SetStringValue("Bench", "Alternating");
        state.ResumeTiming();

        view->OnDisplayRows();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view->GetGrid()->RowCount());

        // Destroying the filled view is kept out of the time.
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * entries);
    // Both factories are locals, so the global pointers are cleared before they go out of scope.
    ZRMonitorView::SetFactory(nullptr);
    platform::ui::SetControlFactory(nullptr);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadAlternatingSetup)->Arg(2500)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform when constructed. The final 0 keeps a
    // value the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
