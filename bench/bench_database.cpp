// The project database against the same work done with plain SQLite statements: opening,
// changing and saving a project of 100 drives with 300 values each, single value reads and
// writes, and opening a project of 100 off-line drives the program's way (every drive and block
// made and every value read), Tarvik drives alone and the four families mixed. The plain side uses the same
// file layout, indexes and working-copy settings, so the ratio is the cost of the storage, recordset and
// object layers.
#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRFactory.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/fenwa/FenwaIds.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/shell/QuorvanceTypeIds.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/shell/ZRNoxelFolder.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRDrive.h"
#include "quorvance/zelna/ZelnaIds.h"
#include "support/model/TestDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// BM_Project_OpenModifySave and its plain twin write to drive 50 by number, so this count cannot
// drop below 50.
const int kDrives = 100;
// MakeProject splits this range by type, and the benchmarks repeat the limits as literals (200 for
// longs, 251 to 280 for strings), so the numbers have to change together.
const int kValues = 300;
const int32_t kDriveClass = -177;
// main fills in these three absolute paths before a benchmark runs. The two OpenModifySave
// benchmarks save back over g_project, so later ones open it with drive 50's longs changed.
std::string g_project;
std::string g_tarvikProject;
std::string g_mixedProject;

// 200 longs, 50 floats, 30 strings and 20 booleans per drive, linked under a root folder.
void MakeProject(const std::string& path) {
    DBStorage db;
    db.OpenDB();
    int32_t root = 1;
    db.Create(-181, root);
    db.WriteString(-181, 1, -1000, "Bench");
    for (int d = 1; d <= kDrives; ++d) {
        int32_t inst = d;
        db.Create(kDriveClass, inst);
        int32_t id = 0;
        // AddChild links by object id, not by class and instance, so the id of the new drive has
        // to be looked up first.
        db.FindInstance(kDriveClass, inst, id);
        db.AddChild(-181, 1, id);
        for (int a = 1; a <= kValues; ++a) {
            // Attributes 1 to 200 are longs, 201 to 250 floats, 251 to 280 strings and 281 to 300
            // booleans. A long holds attribute times drive: attribute 200 of drive 100 is 20000.
            if (a <= 200)
                db.WriteLong(kDriveClass, d, a, a * d, 4);
            else if (a <= 250)
                db.WriteFloat(kDriveClass, d, a, a * 0.5f);
            else if (a <= 280)
                db.WriteString(kDriveClass, d, a, "Value text " + std::to_string(a));
            else
                db.WriteBool(kDriveClass, d, a, a % 2 == 0);
        }
    }
    db.SaveDBAs(path);
}

// The off-line root as the program attaches it to an open project.
std::unique_ptr<ZRNoxelFolder> AttachRoot(TestDevice& device) {
    // The root is bound to instance 1, so that instance must already be in the storage. The device
    // is held by address and has to outlive the returned folder.
    auto root = std::make_unique<ZRNoxelFolder>();
    root->Init();
    root->SetClass(kOffLineRootType);
    root->Attach(&device, 1);
    return root;
}

// 100 drives under the off-line root, as "Insert ... Drive" adds them.
void MakeDriveProject(const std::string& path, const std::function<std::unique_ptr<ZRObject>(int)>& make) {
    DBStorage db;
    db.OpenDB();
    int32_t root = 1;
    // The root is created and named straight in storage before AttachRoot binds an object to it.
    db.Create(kOffLineRootType, root);
    db.WriteString(kOffLineRootType, 1, ZRNoxelFolder::kNameAttribute, "Bench");
    TestDevice device(&db);
    // Declared after the storage and the device, so it is destroyed before both of them on return.
    auto folder = AttachRoot(device);
    for (int d = 1; d <= kDrives; ++d) {
        std::unique_ptr<ZRObject> drive = make(d);
        drive->Init();
        drive->GetName().SetValue("Axis " + std::to_string(d));
        // Ownership of the drive passes to the folder here, so it is initialised and named
        // beforehand; the pointer is empty afterwards.
        folder->AddChild(std::move(drive), true);
    }
    db.SaveDBAs(path);
}

std::unique_ptr<ZRObject> TarvikDrive() {
    auto drive = std::make_unique<ZRDrive>(tarvik::kStandardDriveType);
    drive->SetProductType(ZRDrive::kStandardDrive | ZRDrive::kDrivePresent | ZRDrive::kFirmwareValid);
    return drive;
}

// A quarter of each family, in turn.
std::unique_ptr<ZRObject> MixedDrive(int d) {
    static const int32_t kOthers[] = {fenwa::kDriveType, zelna::kDriveType, merrix::kDriveType};
    // Multiples of 4 must be taken out first, because the lookup below uses d % 4 - 1 and would
    // index -1 for them. So 1 gives Fenwa, 2 Zelna, 3 Merrix and 4 Tarvik, which makes 25 of each
    // in 100 drives.
    if (d % 4 == 0)
        return TarvikDrive();
    return ZRObject::GetFactory()->CreateObject(kOthers[d % 4 - 1]);
}

// Every value of the object and its subtree read from storage, as the property windows read them.
size_t RefreshTree(ZRObject& object) {
    object.Refresh();
    // Counts the object itself, then adds each child's subtree: a root with two childless children
    // gives 3.
    size_t objects = 1;
    for (ZRObject* child : object.GetChildren())
        objects += RefreshTree(*child);
    return objects;
}

// ---- plain SQLite

void Check(int rc, sqlite3* db) {
    // One test serves all callers: bind, prepare and exec report OK, while a step reports ROW or
    // DONE. The exception copies the message, so it stays valid after the connection closes.
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

struct Plain {
    sqlite3* db = nullptr;
    sqlite3_stmt* find = nullptr;
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* insert = nullptr;
    // This statement and the per-table ones in values stay unprepared until ReadTree first runs,
    // so the single-value benchmarks don't pay for them.
    sqlite3_stmt* object = nullptr;
    std::vector<sqlite3_stmt*> values;

    explicit Plain(const std::string& path) {
        // Opened without the create flag, so a missing file is an error instead of a new empty
        // database.
        Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
        // These settings trade durability for speed: no waiting for the disk, the rollback journal
        // in memory, and the file lock kept between transactions.
        Check(sqlite3_exec(
                  db,
                  "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; PRAGMA locking_mode = EXCLUSIVE",
                  nullptr, nullptr, nullptr),
              db);
        Prepare("SELECT Object FROM Objects WHERE Class = ? AND Instance = ?", &find);
        Prepare("SELECT Value FROM Integers WHERE Object = ? AND Attribute = ?", &read);
        Prepare("UPDATE Integers SET Value = ? WHERE Object = ? AND Attribute = ?", &update);
        Prepare("INSERT INTO Integers (Object, Attribute, Value) VALUES (?, ?, ?)", &insert);
    }
    ~Plain() {
        // Gathers the single statements into the list so that one loop finalizes them all.
        // Finalizing a null pointer does nothing, which covers object when ReadTree never ran.
        // Statements go before the connection, since close_v2 would otherwise keep it alive until
        // the last one is finalized.
        values.insert(values.end(), {find, read, update, insert, object});
        for (sqlite3_stmt* s : values)
            sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }
    void Prepare(const char* sql, sqlite3_stmt** s) {
        // SQLite keeps its own copy of the SQL text, so callers may pass a temporary string, as
        // ReadTree does.
        Check(sqlite3_prepare_v2(db, sql, -1, s, nullptr), db);
    }

    int ObjectId(int cls, int inst) {
        sqlite3_bind_int(find, 1, cls);
        sqlite3_bind_int(find, 2, inst);
        int rc = sqlite3_step(find);
        Check(rc, db);
        // A missing object gives 0, not an error; only a failed step throws.
        int id = rc == SQLITE_ROW ? sqlite3_column_int(find, 0) : 0;
        // A stepped statement has to be reset before it can be bound again, so each method here
        // resets before the next use.
        sqlite3_reset(find);
        return id;
    }
    int ReadLong(int cls, int inst, int attr) {
        int id = ObjectId(cls, inst);
        sqlite3_bind_int(read, 1, id);
        sqlite3_bind_int(read, 2, attr);
        int rc = sqlite3_step(read);
        Check(rc, db);
        // No row also reads as 0, so a caller can't tell an absent value from a stored zero.
        int v = rc == SQLITE_ROW ? sqlite3_column_int(read, 0) : 0;
        sqlite3_reset(read);
        return v;
    }
    void WriteLong(int cls, int inst, int attr, int value) {
        int id = ObjectId(cls, inst);
        sqlite3_bind_int(update, 1, value);
        sqlite3_bind_int(update, 2, id);
        sqlite3_bind_int(update, 3, attr);
        Check(sqlite3_step(update), db);
        sqlite3_reset(update);
        // An update counts the rows it matched even if the value stays the same, so 0 means the
        // attribute has no row yet and must be inserted. With no explicit transaction around it,
        // each statement commits on its own.
        if (sqlite3_changes(db) == 0) {
            sqlite3_bind_int(insert, 1, id);
            sqlite3_bind_int(insert, 2, attr);
            sqlite3_bind_int(insert, 3, value);
            Check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
        }
    }
    // Every row of the object and, through its links, of its subtree; the number of rows read.
    size_t ReadTree(int id) {
        // The order matters: the position in this list is the index t that selects how a value is
        // decoded below.
        static const char* const kTables[] = {"Integers", "Floats", "Strings", "Booleans", "Binary"};
        // Prepared on the first call and reused by the recursive ones. The values list must hold
        // just these five statements while rows are read, because its length drives the loop.
        if (!object) {
            Prepare("SELECT Class, Instance FROM Objects WHERE Object = ?", &object);
            for (const char* table : kTables)
                Prepare(("SELECT Attribute, Value FROM " + std::string(table) + " WHERE Object = ?").c_str(),
                        &values.emplace_back());
        }
        size_t rows = 0;
        // Children are collected first and visited once the statements are reset, because the
        // recursion rebinds the same statements and would disturb a scan still in progress.
        std::vector<int> children;
        sqlite3_bind_int(object, 1, id);
        for (int rc; (rc = sqlite3_step(object)) != SQLITE_DONE; ++rows) {
            Check(rc, db);
            benchmark::DoNotOptimize(sqlite3_column_int(object, 0) + sqlite3_column_int(object, 1));
        }
        sqlite3_reset(object);
        for (size_t t = 0; t < values.size(); ++t) {
            sqlite3_stmt* s = values[t];
            sqlite3_bind_int(s, 1, id);
            for (int rc; (rc = sqlite3_step(s)) != SQLITE_DONE; ++rows) {
                Check(rc, db);
                const int attribute = sqlite3_column_int(s, 0);
                // In Integers, attribute -1 is a link whose value is the child's object id. An
                // object may have several such rows, and they count as rows too.
                if (t == 0 && attribute == -1)
                    children.push_back(sqlite3_column_int(s, 1));
                else if (t == 1)
                    benchmark::DoNotOptimize(sqlite3_column_double(s, 1));
                else if (t == 2 || t == 4) {
                    // SQLite returns a null pointer for an empty blob, hence the test before
                    // building the string. The bytes belong to the statement and last only until
                    // its next step, so they are copied.
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 1));
                    std::string value =
                        bytes ? std::string(bytes, sqlite3_column_bytes(s, 1)) : std::string();
                    benchmark::DoNotOptimize(value.data());
                } else
                    benchmark::DoNotOptimize(sqlite3_column_int(s, 1));
            }
            sqlite3_reset(s);
        }
        // There is no check for visited objects: the links must form a tree, as a cycle would
        // never end.
        for (int child : children)
            rows += ReadTree(child);
        return rows;
    }
    void SaveTo(const std::string& target) {
        std::string tmp = target + ".tmp";
        // VACUUM INTO refuses a target that already has content, so a leftover temporary file is
        // cleared first. Writing beside the target and renaming means the old project is replaced
        // only once the new file is complete.
        std::filesystem::remove(tmp);
        sqlite3_stmt* vacuum = nullptr;
        Prepare("VACUUM INTO ?", &vacuum);
        sqlite3_bind_text(vacuum, 1, tmp.c_str(), -1, SQLITE_TRANSIENT);
        Check(sqlite3_step(vacuum), db);
        sqlite3_finalize(vacuum);
        std::filesystem::rename(tmp, target);
    }
};

// ---- open, change one drive's 200 long values, save

void BM_Project_OpenModifySave(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        DBStorage db;
        db.OpenDB(g_project);
        // Shifts the values on each pass so that every save has real changes: attribute 1 becomes
        // 2, then 3, then 4.
        ++round;
        for (int a = 1; a <= 200; ++a)
            db.WriteLong(kDriveClass, 50, a, a + round, 4);
        db.SaveDB();
    }
}
BENCHMARK(BM_Project_OpenModifySave)->Unit(benchmark::kMillisecond);

void BM_Plain_OpenModifySave(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        // The copy is inside the timed loop on purpose, since opening a project through DBStorage
        // makes a working copy as well.
        std::filesystem::copy_file(g_project, "plain-work.qdb",
                                   std::filesystem::copy_options::overwrite_existing);
        {
            Plain p("plain-work.qdb");
            ++round;
            for (int a = 1; a <= 200; ++a)
                p.WriteLong(kDriveClass, 50, a, a + round);
            p.SaveTo(g_project);
        }
        std::filesystem::remove("plain-work.qdb");
    }
}
BENCHMARK(BM_Plain_OpenModifySave)->Unit(benchmark::kMillisecond);

// ---- single values on an open project

void BM_Project_ReadLong(benchmark::State& state) {
    DBStorage db;
    db.OpenDB(g_project);
    // A fixed seed, the same as on the plain side, keeps the random picks repeatable from run to
    // run.
    std::mt19937 rng(1);
    int32_t v = 0;
    for (auto _ : state) {
        db.ReadLong(kDriveClass, 1 + rng() % kDrives, 1 + rng() % 200, v, 4);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_Project_ReadLong);

void BM_Plain_ReadLong(benchmark::State& state) {
    std::filesystem::copy_file(g_project, "plain-work.qdb",
                               std::filesystem::copy_options::overwrite_existing);
    {
        // The inner scope closes the database before its file is removed; copying and opening stay
        // outside the timed loop.
        Plain p("plain-work.qdb");
        std::mt19937 rng(1);
        for (auto _ : state)
            benchmark::DoNotOptimize(p.ReadLong(kDriveClass, 1 + rng() % kDrives, 1 + rng() % 200));
    }
    std::filesystem::remove("plain-work.qdb");
}
BENCHMARK(BM_Plain_ReadLong);

void BM_Project_WriteLong(benchmark::State& state) {
    DBStorage db;
    db.OpenDB(g_project);
    std::mt19937 rng(1);
    int n = 0;
    // No save follows, so only the writes are timed; the rising counter keeps the values changing.
    for (auto _ : state)
        db.WriteLong(kDriveClass, 1 + rng() % kDrives, 1 + rng() % 200, ++n, 4);
}
BENCHMARK(BM_Project_WriteLong);

void BM_Plain_WriteLong(benchmark::State& state) {
    std::filesystem::copy_file(g_project, "plain-work.qdb",
                               std::filesystem::copy_options::overwrite_existing);
    {
        Plain p("plain-work.qdb");
        std::mt19937 rng(1);
        int n = 0;
        for (auto _ : state)
            p.WriteLong(kDriveClass, 1 + rng() % kDrives, 1 + rng() % 200, ++n);
    }
    std::filesystem::remove("plain-work.qdb");
}
BENCHMARK(BM_Plain_WriteLong);

void BM_Project_ReadString(benchmark::State& state) {
    DBStorage db;
    db.OpenDB(g_project);
    std::mt19937 rng(1);
    std::string s;
    for (auto _ : state) {
        // 251 + 0..29 stays within the string attributes 251 to 280.
        db.ReadString(kDriveClass, 1 + rng() % kDrives, 251 + rng() % 30, s);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_Project_ReadString);

// ---- open a project of 100 off-line drives and read every drive

void OpenDrives(benchmark::State& state, const std::string& project) {
    size_t objects = 0;
    for (auto _ : state) {
        DBStorage db;
        db.OpenDB(project);
        TestDevice device(&db);
        auto root = AttachRoot(device);
        // Overwritten on each pass, so the counter reports the objects of one open, not a sum.
        // Tearing down the tree, device and storage at the end of the pass is timed too.
        objects = RefreshTree(*root);
    }
    state.counters["objects"] = static_cast<double>(objects);
}

void PlainOpenDrives(benchmark::State& state, const std::string& project) {
    size_t rows = 0;
    for (auto _ : state) {
        std::filesystem::copy_file(project, "plain-work.qdb",
                                   std::filesystem::copy_options::overwrite_existing);
        Plain p("plain-work.qdb");
        int root = p.ObjectId(kOffLineRootType, 1);
        // Rows, unlike the object count of OpenDrives, include each value and link, so the two
        // counters are not comparable.
        rows = p.ReadTree(root);
    }
    std::filesystem::remove("plain-work.qdb");
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_Project_OpenTarvikDrives(benchmark::State& state) {
    OpenDrives(state, g_tarvikProject);
}
BENCHMARK(BM_Project_OpenTarvikDrives)->Unit(benchmark::kMillisecond);

void BM_Plain_OpenTarvikDrives(benchmark::State& state) {
    PlainOpenDrives(state, g_tarvikProject);
}
BENCHMARK(BM_Plain_OpenTarvikDrives)->Unit(benchmark::kMillisecond);

void BM_Project_OpenMixedDrives(benchmark::State& state) {
    OpenDrives(state, g_mixedProject);
}
BENCHMARK(BM_Project_OpenMixedDrives)->Unit(benchmark::kMillisecond);

void BM_Plain_OpenMixedDrives(benchmark::State& state) {
    PlainOpenDrives(state, g_mixedProject);
}
BENCHMARK(BM_Plain_OpenMixedDrives)->Unit(benchmark::kMillisecond);

// Where the Tarvik open's time goes, in milliseconds per open: making and checking the working copy
// and reading the file, attaching the tree, refreshing it, deleting it and closing the file.
void BM_Project_OpenPhases(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const char* const kPhases[] = {"open", "attach", "refresh", "delete", "close"};
    double total[5] = {};
    int opens = 0;
    for (auto _ : state) {
        // Six time stamps bound five phases: phase p runs from at[p] to at[p + 1], in the order of
        // kPhases.
        Clock::time_point at[6];
        at[0] = Clock::now();
        auto db = std::make_unique<DBStorage>();
        db->OpenDB(g_tarvikProject);
        at[1] = Clock::now();
        TestDevice device(db.get());
        auto root = AttachRoot(device);
        at[2] = Clock::now();
        RefreshTree(*root);
        at[3] = Clock::now();
        // The tree goes before the storage its objects are attached to; resetting each by hand
        // lets the two steps be timed apart.
        root.reset();
        at[4] = Clock::now();
        db.reset();
        at[5] = Clock::now();
        for (int p = 0; p < 5; ++p)
            total[p] += std::chrono::duration<double, std::milli>(at[p + 1] - at[p]).count();
        ++opens;
    }
    for (int p = 0; p < 5; ++p)
        state.counters[kPhases[p]] = opens ? total[p] / opens : 0;
}
BENCHMARK(BM_Project_OpenPhases)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Working copies are made in the current directory: work in a scratch one.
    std::string dir = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
    // mkdtemp writes the generated name over the X characters in place, so dir holds the real path
    // from here on.
    if (!mkdtemp(dir.data()))
        return 1;
    std::filesystem::path old = std::filesystem::current_path();
    // The plain benchmarks name their working copy by a relative path, so this must come before
    // they run.
    std::filesystem::current_path(dir);
    g_project = dir + "/Bench.qdb";
    g_tarvikProject = dir + "/Tarvik.qdb";
    g_mixedProject = dir + "/Mixed.qdb";
    // Settings and working copies in the scratch folder too; the drives need the build's motor
    // catalogue and the program's object factory.
    setenv("QUORVANCE_CONFIG_DIR", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    // Runs after the environment is set, so that settings land in the scratch folder, and before
    // the drive projects, which need the catalogue and factory.
    if (!ZRGlobalDataMgr::Instance()->Init())
        return 1;
    MakeProject(g_project);
    MakeDriveProject(g_tarvikProject, [](int) { return TarvikDrive(); });
    MakeDriveProject(g_mixedProject, MixedDrive);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    ZRGlobalDataMgr::DestroyInstance();
    // Leave the scratch directory before deleting it, so the process isn't left in one that no
    // longer exists.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    return 0;
}
