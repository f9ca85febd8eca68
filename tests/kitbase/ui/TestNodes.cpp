/*
 * Provides the nodes, rows and object tree that the UI tests share. TestTree builds a root object
 * and a node for it, and a TestNodeMgr makes further nodes of its own kind for the object's
 * children. Initialize collects the attributes and sends the node an initial update, from which
 * the children grow through AddChildNodes and MakeChild. The nodes record many of the calls they
 * get and follow flags and callbacks that a test sets, so a test can steer a node and then see
 * what it was asked.
 */
#include "TestNodes.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/model/ZRUpdate.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/ui/ZRModelDoc.h"
#include "kitbase/ui/ZRPropertiesView.h"
#include "kitbase/ui/ZRStaticHeader.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "platform/ui/MainWindow.h"

TestRow::TestRow(ZRAttribute* a, bool s) : attribute(a), status(s) {
    SetHeader(std::make_unique<ZRStaticHeader>(a->GetName()));
}

std::unique_ptr<ZRGridRow> TestRowFactory::CreateRow(ZRAttribute* attribute, bool status) {
    // Recorded before the refusal is looked up, so a refused attribute shows among the requests
    // too.
    requests.emplace_back(attribute, status);
    if (refused.count(attribute))
        return nullptr;
    return std::make_unique<TestRow>(attribute, status);
}

// The previous factory is saved in the initializer, before the body replaces it. The destructor
// puts it back, so nested scopes must end in reverse order, as local variables do.
ScopedRowFactory::ScopedRowFactory(ZRMonitorRowFactory* factory) : m_pPrevious(ZRNodeMgr::s_pRowFactory) {
    ZRNodeMgr::SetFactory(factory);
}

ScopedRowFactory::~ScopedRowFactory() {
    ZRNodeMgr::SetFactory(m_pPrevious);
}

// The same view goes into the frame and the document, and only the document is returned. With a
// null main window the frame is still made but placed in no window.
ZRModelDoc* OpenPropsDocument(platform::ui::MainWindow* main) {
    auto* document = new ZRModelDoc;
    auto* frame = new CSizableChildFrame;
    auto* view = new ZRPropertiesView;
    frame->SetView(view);
    document->AddView(view);
    if (main)
        main->AddChildFrame(frame);
    return document;
}

// ---- TestNodeMgr

int TestNodeMgr::s_Live = 0;
// The destructor lowers s_Live but not this counter, so a node that was deleted and made anew
// still shows here.
int TestNodeMgr::s_Made = 0;

TestNodeMgr::TestNodeMgr(ZRTreeItem* item, ZRObject* object, ZRWorkspaceView* view)
    : ZRNodeMgr(item, object, view) {
    ++s_Live;
    ++s_Made;
}

TestNodeMgr::~TestNodeMgr() {
    --s_Live;
}

void TestNodeMgr::Initialize() {
    ++initializeCalls;
    if (ZRObject* object = GetModel()) {
        m_Properties.SetName(object->GetName().GetValue());
        for (ZRAttribute* attribute : object->GetProperties())
            m_Properties.AddProperty(attribute);
        m_Statuses.SetName("Status");
        for (ZRAttribute* attribute : object->GetStatus())
            m_Statuses.AddProperty(attribute);
    }
    ZRUpdate update(ZRUpdate::InitialUpdate);
    // Sent even without a model; OnUpdate then makes no children and only passes the message on.
    OnUpdate(GetModel(), &update);
}

void TestNodeMgr::OnUpdate(platform::core::Subject* subject, platform::core::Message* message) {
    const int reason = ReasonOf(message);
    reasons.push_back(reason);
    // Children are made only for an update from the node's own object, at the start or after a
    // child was added. The base gets the message in any case, after the new nodes exist.
    if ((reason == ZRUpdate::InitialUpdate || reason == ZRUpdate::ChildAdded) && GetModel() &&
        subject == static_cast<ZRMvcModel*>(GetModel()))
        AddChildNodes([this](ZRTreeItem* item, ZRObject* child) { return MakeChild(item, child); });
    ZRNodeMgr::OnUpdate(subject, message);
}

ZRNodeMgr* TestNodeMgr::MakeChild(ZRTreeItem* item, ZRObject* child) {
    auto* node = new TestNodeMgr(item, child, GetTree());
    // Handed down so that property documents opened from a child land in the same window as those
    // of its parent.
    node->mainWindow = mainWindow;
    return node;
}

const platform::ui::CommandTable* TestNodeMgr::Commands() const {
    using Row = platform::ui::CommandRow<TestNodeMgr>;
    // Built once and shared by the nodes, which is why the handler is given the node as a
    // parameter and captures nothing.
    static const platform::ui::CommandTable table{
        {Row(kOwnCommand, [](TestNodeMgr& node) { ++node.ownCommands; })}, &TailCommands()};
    return &table;
}

void TestNodeMgr::DoCommand(unsigned int id) {
    doCommands.push_back(id);
}

bool TestNodeMgr::CanClose(CSizableChildFrame* frame) {
    closeAsked.push_back(frame);
    return canClose;
}

bool TestNodeMgr::CanImport(int32_t typeId) {
    return importable.count(typeId) > 0;
}

// A callback set by the test replaces the base decision completely; the base is asked only when
// there is none.
void TestNodeMgr::CanDrop(ZRTreeItem* dragged, ZRTreeItem*& dropItem, bool& copyPlain, bool& copyWithCtrl) {
    if (drop)
        drop(dragged, dropItem, copyPlain, copyWithCtrl);
    else
        ZRNodeMgr::CanDrop(dragged, dropItem, copyPlain, copyWithCtrl);
}

void TestNodeMgr::DefaultAction() {
    ++defaultActions;
    ZRNodeMgr::DefaultAction();
}

ZRModelDoc* TestNodeMgr::BuildPropsDoc() {
    // Counted before the choice, so a request that yields no document is counted too.
    ++propsDocs;
    return noPropsDoc ? nullptr : OpenPropsDocument(mainWindow);
}

void TestNodeMgr::BuildPropertyRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    ZRNodeMgr::BuildPropertyRows(rows);
    // Runs after the base has built the rows but before the caller gets them, which lets a test
    // change things in the middle of a read.
    if (whileReading)
        whileReading();
}

void TestNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    for (const auto& [caption, id] : commandRows)
        rows.push_back(std::make_unique<ZRCommandRow>(caption, id, this));
}

// ---- TestTree

TestTree::TestTree(platform::ui::MainWindow* main, ZRDevice* on) : root(std::make_unique<TestObject>()) {
    root->Init();
    root->GetName().SetValue("Root");
    root->Create(on ? on : &device);
    view = std::make_unique<ZRWorkspaceView>();
    ZRTreeItem* item = view->InsertItem("Root");
    rootNode = new TestNodeMgr(item, root.get(), view.get());
    rootNode->mainWindow = main;
    view->SetItemData(item, rootNode);
    // Comes last because it reads the object's attributes and adds child nodes, so the object must
    // be complete and the item and its node linked.
    rootNode->Initialize();
}

TestTree::~TestTree() {
    // The nodes refer to objects under the root, so the view goes first, while those objects still
    // exist.
    view.reset();
    root.reset();
}

// Returns null and adds nothing when the class does not give a TestObject. Otherwise the parent
// owns the child, and the returned pointer is only borrowed.
TestObject* TestTree::AddChild(const std::string& name, ZRObject* parent, int32_t cls) {
    std::unique_ptr<ZRObject> made = factory.CreateObject(cls);
    auto* child = dynamic_cast<TestObject*>(made.get());
    if (!child)
        return nullptr;
    child->Init();
    // Named before it is added, so a node made in answer to the addition already finds the name.
    child->GetName().SetValue(name);
    (parent ? parent : root.get())->AddChild(std::move(made), true);
    return child;
}

TestNodeMgr* TestTree::Node(const std::string& path) const {
    // Null can mean no node at the path or a node of another class.
    return dynamic_cast<TestNodeMgr*>(view->GetNodeMgr(path));
}

ZRTreeItem* TestTree::Item(const std::string& path) const {
    ZRNodeMgr* node = view->GetNodeMgr(path);
    return node ? node->GetNode() : nullptr;
}
