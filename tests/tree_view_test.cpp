// A tree on the system's tree view: nodes shown as items in their places,
// expanded and selected as the program says without events, children given
// when a node is first expanded, and the user's clicks, double-clicks and
// keys reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "key_input.h"
#include "native_tree_view.h"
#include "mouse_input.h"
#include "native_window_test.h"
#include "text_conversion.h"
#include "toolkit_session.h"
#include "tree_view.h"
#include "widget_between_buttons.h"
#include "wine_paths.h"

namespace orvo {
namespace {

using test::errorOf;
using test::clickAt;
using test::pumpUntil;

int64_t scaled(int64_t value) { return value * test::prefixDpi() / 96; }

constexpr test::KeyStroke keyRight{VK_RIGHT, 0x4D, true};
constexpr test::KeyStroke keyLeft{VK_LEFT, 0x4B, true};

std::string itemText(HWND view, HTREEITEM item) {
    wchar_t text[256] = {};
    TVITEMW shown{};
    shown.mask = TVIF_HANDLE | TVIF_TEXT;
    shown.hItem = item;
    shown.pszText = text;
    shown.cchTextMax = 256;
    SendMessageW(view, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&shown));
    return pUtf16ToUtf8(text, true);
}

HTREEITEM nextItem(HWND view, HTREEITEM item, WPARAM relation) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(view, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// The items under parent (the root for null) as "a b[b1 b2] c".
std::string shape(HWND view, HTREEITEM parent = nullptr) {
    std::string shown;
    HTREEITEM item = parent ? nextItem(view, parent, TVGN_CHILD) : nextItem(view, nullptr, TVGN_ROOT);
    for (; item; item = nextItem(view, item, TVGN_NEXT)) {
        if (!shown.empty()) shown += " ";
        shown += itemText(view, item);
        if (nextItem(view, item, TVGN_CHILD)) {
            shown += '[';
            shown += shape(view, item);
            shown += ']';
        }
    }
    return shown;
}

bool expandedOnScreen(HWND view, HTREEITEM item) {
    return (SendMessageW(view, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// What a handler does to the tree around it, and where the tree's event
// comes from: the user's input that raises it.
enum class Disposal { Node, Tree, Window };
enum class UserAct { Select, DoubleClick, Return, Expand, Collapse };

const char* nameOf(Disposal disposal) {
    switch (disposal) {
        case Disposal::Node:
            return "node";
        case Disposal::Tree:
            return "tree";
        case Disposal::Window:
            return "window";
    }
    return "?";
}

const char* nameOf(UserAct act) {
    switch (act) {
        case UserAct::Select:
            return "select";
        case UserAct::DoubleClick:
            return "double-click";
        case UserAct::Return:
            return "Return";
        case UserAct::Expand:
            return "expand";
        case UserAct::Collapse:
            return "collapse";
    }
    return "?";
}

// Counts what reaches the view's own procedure to take an item or the view
// away while that procedure is still at work on another message: the view
// would go on with what it freed (the system's controls do not expect to
// lose their items, or themselves, inside their own notifications).
struct TeardownInsideTheView {
    static inline int depth = 0;
    static inline std::vector<std::string> seen;

    static LRESULT CALLBACK spy(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
        if (depth > 0 && message == TVM_DELETEITEM) seen.push_back("TVM_DELETEITEM");
        if (depth > 0 && message == WM_DESTROY) seen.push_back("WM_DESTROY");
        ++depth;
        LRESULT answer = DefSubclassProc(window, message, wParam, lParam);
        --depth;
        return answer;
    }
};

// A shown tree between two buttons: fruit (apple, pear), and a folder
// whose children are given when it is first expanded; every event recorded.
class TreeViews : public test::WidgetBetweenButtons<TreeView> {
protected:
    TreeViews() : WidgetBetweenButtons(newTreeView()) {}

    void SetUp() override {
        WidgetBetweenButtons::SetUp();
        tree = widget;
        fruit = tree->addNode("fruit");
        fruit->addChild("apple");
        fruit->addChild("pear");
        folder = tree->addNode("folder");
        folder->childrenOnDemand(true);
        tree->addNode("last");
        tree->onSelectionChange([this](SelectionChangeEvent& event) {
            EXPECT_EQ(event.control, tree);
            auto selected = tree->selectedNode();
            events.push_back(std::string("select ") + (selected ? selected->text() : "none"));
        });
        tree->onActivate([this](TreeNodeEvent& event) { events.push_back("activate " + event.node->text()); });
        tree->onExpand([this](TreeNodeEvent& event) {
            events.push_back("expand " + event.node->text());
            // The children of the folder, given once.
            if (event.node == folder && folder->childCount() == 0) {
                ++folderFills;
                folder->addChild("one");
                folder->addChild("two");
            }
        });
        tree->onCollapse([this](TreeNodeEvent& event) { events.push_back("collapse " + event.node->text()); });
    }

    HTREEITEM itemOf(const std::shared_ptr<TreeNode>& node) {
        return dynamic_cast<TreeViewWindowPeer&>(test::peerOf(tree)).itemOf(*node);
    }

    // The middle of a node's text, on the screen.
    POINT nodeOnScreen(const std::shared_ptr<TreeNode>& node) {
        // The item goes in the rectangle's first bytes.
        RECT text{};
        HTREEITEM item = itemOf(node);
        std::memcpy(&text, &item, sizeof(item));
        SendMessageW(handle(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text));
        POINT middle{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
        ClientToScreen(handle(), &middle);
        return middle;
    }

    // The user acts so that the tree raises one event, whose handler takes
    // away what it is told to; then the tree, the window and the view are
    // read back.
    void handlerTakesAway(UserAct act, Disposal disposal) {
        HWND view = handle();
        HWND windowHandle = test::handleOf(window);
        std::shared_ptr<TreeNode> target = act == UserAct::Expand     ? folder
                                           : act == UserAct::Collapse ? fruit
                                                                      : tree->node(2);
        int handled = 0;
        auto takeAway = [&](const std::shared_ptr<TreeNode>& node) {
            if (node != target || handled++ > 0) return;
            switch (disposal) {
                case Disposal::Node:
                    if (auto above = node->parent())
                        above->removeChild(node->index());
                    else
                        tree->removeNode(node->index());
                    break;
                case Disposal::Tree:
                    tree->dispose();
                    break;
                case Disposal::Window:
                    window->dispose();
                    break;
            }
        };
        switch (act) {
            case UserAct::Select:
                tree->onSelectionChange([&](SelectionChangeEvent&) { takeAway(tree->selectedNode()); });
                break;
            case UserAct::DoubleClick:
            case UserAct::Return:
                tree->onActivate([&](TreeNodeEvent& event) { takeAway(event.node); });
                break;
            case UserAct::Expand:
                tree->onExpand([&](TreeNodeEvent& event) { takeAway(event.node); });
                break;
            case UserAct::Collapse:
                tree->onCollapse([&](TreeNodeEvent& event) { takeAway(event.node); });
                break;
        }
        if (act == UserAct::Collapse) fruit->expanded(true);
        // A click changes the selection; the keys act on the selected node.
        bool clicked = act == UserAct::Select || act == UserAct::DoubleClick;
        tree->selectedNode(clicked ? folder : target);
        focusForRealInput(view);
        test::spyBehindToolkit(view, &TeardownInsideTheView::spy);
        switch (act) {
            case UserAct::Select:
                clickAt(nodeOnScreen(target), 1);
                break;
            case UserAct::DoubleClick:
                clickAt(nodeOnScreen(target), 2);
                break;
            case UserAct::Return:
                test::typeKeys({test::keyReturn});
                break;
            case UserAct::Expand:
                test::typeKeys({keyRight});
                break;
            case UserAct::Collapse:
                test::typeKeys({keyLeft});
                break;
        }
        try {
            ASSERT_TRUE(pumpUntil([&] { return handled > 0; })) << "the event was not raised";
            // What the input causes after the event is handled too.
            app.processEvents();
        } catch (const Exception& error) {
            FAIL() << "raised after the handler: " << error.what();
        }
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(TeardownInsideTheView::seen, std::vector<std::string>{});
        switch (disposal) {
            case Disposal::Node:
                EXPECT_FALSE(target->inTree());
                EXPECT_TRUE(IsWindow(view));
                EXPECT_EQ(shape(view).find(target->text()), std::string::npos) << shape(view);
                break;
            case Disposal::Tree:
                EXPECT_FALSE(IsWindow(view));
                EXPECT_TRUE(IsWindow(windowHandle));
                EXPECT_FALSE(target->inTree()) << "the tree's nodes went with it";
                break;
            case Disposal::Window:
                EXPECT_FALSE(IsWindow(windowHandle));
                EXPECT_FALSE(IsWindow(view));
                break;
        }
    }

    std::shared_ptr<TreeView> tree;
    std::shared_ptr<TreeNode> fruit;
    std::shared_ptr<TreeNode> folder;
    std::vector<std::string> events;
    int folderFills = 0;
};

TEST_F(TreeViews, NodesShowAsItemsInTheirPlaces) {
    EXPECT_EQ(shape(handle()), "fruit[apple pear] folder last");
    EXPECT_EQ(tree->nodeCount(), 3);
    auto first = fruit->insertChild(0, "fig");
    tree->insertNode(1, "\xE6\x97\xA5\xE6\x9C\xAC");  // 日本
    EXPECT_EQ(shape(handle()), "fruit[fig apple pear] \xE6\x97\xA5\xE6\x9C\xAC folder last");
    EXPECT_EQ(first->parent(), fruit);
    EXPECT_EQ(fruit->parent(), nullptr);
    EXPECT_EQ(fruit->child(2)->index(), 2);
    fruit->child(1)->text("quince");
    fruit->removeChild(2);
    tree->removeNode(1);
    EXPECT_EQ(shape(handle()), "fruit[fig quince] folder last");
    fruit->clearChildren();
    EXPECT_EQ(shape(handle()), "fruit folder last");
    tree->clearNodes();
    EXPECT_EQ(shape(handle()), "");
    EXPECT_TRUE(events.empty());
}

// Each refused call names what was wrong and leaves the tree as it was.
TEST_F(TreeViews, BadArgumentsAreRefusedAndChangeNothing) {
    auto pear = fruit->child(1);
    fruit->removeChild(1);
    auto other = newTreeView();
    auto stranger = other->addNode("stranger");
    struct Case {
        std::function<void()> call;
        std::string error;
    };
    const std::vector<Case> cases = {
        {[&] { fruit->child(1); }, "Node index 1 is out of range: the node has 1 children."},
        {[&] { fruit->insertChild(2, "x"); }, "Node index 2 is out of range: the node has 1 children."},
        {[&] { fruit->removeChild(-1); }, "Node index -1 is out of range: the node has 1 children."},
        {[&] { tree->node(3); }, "Node index 3 is out of range: the tree has 3 nodes at its top."},
        {[&] { tree->insertNode(4, "x"); }, "Node index 4 is out of range: the tree has 3 nodes at its top."},
        {[&] { pear->text("x"); }, "The tree node was removed from its tree."},
        {[&] { pear->addChild("x"); }, "The tree node was removed from its tree."},
        {[&] { tree->selectedNode(pear); }, "The tree node is not in this tree."},
        {[&] { tree->selectedNode(stranger); }, "The tree node is not in this tree."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.error);
        EXPECT_EQ(errorOf(row.call), row.error);
        EXPECT_EQ(shape(handle()), "fruit[apple] folder last");
        EXPECT_EQ(tree->selectedNode(), nullptr);
    }
    EXPECT_FALSE(pear->inTree());
    EXPECT_EQ(pear->parent(), nullptr);
}

// The program's expanding and selecting show at once and raise nothing; a
// node's button shows while it has children or gives them on demand.
TEST_F(TreeViews, TheProgramsExpandingAndSelectingShowAndRaiseNothing) {
    EXPECT_FALSE(expandedOnScreen(handle(), itemOf(fruit)));
    fruit->expanded(true);
    EXPECT_TRUE(expandedOnScreen(handle(), itemOf(fruit)));
    fruit->expanded(false);
    EXPECT_FALSE(expandedOnScreen(handle(), itemOf(fruit)));

    auto deep = fruit->child(0)->addChild("core")->addChild("seed");
    tree->selectedNode(deep);
    EXPECT_EQ(nextItem(handle(), nullptr, TVGN_CARET), itemOf(deep));
    EXPECT_TRUE(fruit->expanded());
    EXPECT_TRUE(expandedOnScreen(handle(), itemOf(fruit)));
    EXPECT_TRUE(fruit->child(0)->expanded());

    // The selected node goes with the node above it: nothing is selected.
    fruit->removeChild(0);
    EXPECT_EQ(tree->selectedNode(), nullptr);
    EXPECT_EQ(nextItem(handle(), nullptr, TVGN_CARET), nullptr);

    // A node that had no children opens when it gets one, as it was told.
    auto last = tree->node(2);
    last->expanded(true);
    last->addChild("inside");
    EXPECT_TRUE(expandedOnScreen(handle(), itemOf(last)));

    TVITEMW button{};
    button.mask = TVIF_HANDLE | TVIF_CHILDREN;
    button.hItem = itemOf(folder);
    SendMessageW(handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.cChildren, 1) << "the folder's children come on demand";
    pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(folderFills, 0);
}

// A click selects, a double-click activates, Return activates the selected
// node; the keys expand and collapse, and the folder's children are asked
// for once, when it is first expanded.
TEST_F(TreeViews, RealInputClicksKeysAndChildrenOnDemand) {
    // A tree with nothing selected selects its first node when it gets the
    // focus, as the system's does; here the program has selected one.
    tree->selectedNode(folder);
    focusForRealInput(handle());
    POINT last = nodeOnScreen(tree->node(2));
    ASSERT_EQ(WindowFromPoint(last), handle()) << "another window is in the way";
    clickAt(last, 1);
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"select last"});
    EXPECT_EQ(tree->selectedNode(), tree->node(2));

    events.clear();
    clickAt(nodeOnScreen(fruit), 2);
    ASSERT_TRUE(pumpUntil([&] { return std::ranges::count(events, std::string("activate fruit")) == 1; }));
    EXPECT_EQ(events.front(), "select fruit");
    EXPECT_EQ(tree->selectedNode(), fruit);

    events.clear();
    tree->selectedNode(folder);
    test::typeKeys({test::keyReturn});
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"activate folder"});

    events.clear();
    test::typeKeys({keyRight});
    ASSERT_TRUE(pumpUntil([&] { return folder->expanded(); }));
    EXPECT_EQ(events, std::vector<std::string>{"expand folder"});
    EXPECT_EQ(shape(handle(), itemOf(folder)), "one two");
    EXPECT_TRUE(expandedOnScreen(handle(), itemOf(folder)));
    EXPECT_FALSE(folder->childrenOnDemand());

    test::typeKeys({keyLeft});
    ASSERT_TRUE(pumpUntil([&] { return !folder->expanded(); }));
    test::typeKeys({keyRight});
    ASSERT_TRUE(pumpUntil([&] { return folder->expanded(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"expand folder", "collapse folder", "expand folder"}));
    EXPECT_EQ(folderFills, 1);
    EXPECT_EQ(shape(handle(), itemOf(folder)), "one two");
}

// The program collapsing a node above the selected one hides it: the view
// moves its selection up to a node it shows, and the tree takes that back
// without an event; Return then activates the node the user sees selected.
TEST_F(TreeViews, RealInputACollapseByTheProgramTakesTheViewsSelection) {
    auto apple = fruit->child(0);
    auto core = apple->addChild("core");
    auto seed = core->addChild("seed");
    struct Case {
        std::shared_ptr<TreeNode> selected;
        std::shared_ptr<TreeNode> collapsed;
    };
    const Case cases[] = {{apple, fruit}, {seed, fruit}, {seed, core}};
    tree->selectedNode(apple);
    focusForRealInput(handle());
    for (const Case& row : cases) {
        SCOPED_TRACE(row.selected->text() + " selected, " + row.collapsed->text() + " collapsed");
        tree->selectedNode(row.selected);
        row.collapsed->expanded(false);
        HTREEITEM caret = nextItem(handle(), nullptr, TVGN_CARET);
        ASSERT_NE(caret, itemOf(row.selected)) << "the view keeps a hidden node selected";
        ASSERT_NE(tree->selectedNode(), nullptr);
        EXPECT_EQ(itemOf(tree->selectedNode()), caret);
        EXPECT_NE(tree->selectedNode(), row.selected);
        EXPECT_EQ(events, std::vector<std::string>{});

        test::typeKeys({test::keyReturn});
        ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
        EXPECT_EQ(events, std::vector<std::string>{"activate " + itemText(handle(), caret)});
        events.clear();
    }
}

// A node given on demand with no children after all loses its button.
TEST_F(TreeViews, RealInputAnEmptyFolderLosesItsButton) {
    auto empty = tree->addNode("empty");
    empty->childrenOnDemand(true);
    tree->selectedNode(empty);
    focusForRealInput(handle());
    test::typeKeys({keyRight});
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"expand empty"});
    TVITEMW button{};
    button.mask = TVIF_HANDLE | TVIF_CHILDREN;
    button.hItem = itemOf(empty);
    SendMessageW(handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.cChildren, 0);
    EXPECT_FALSE(empty->expanded());
}

// In a child process of a death test: what failed goes where the parent
// shows it, and the exit code says whether anything did.
int failuresToStandardError() {
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int part = 0; part < result.total_part_count(); ++part)
        if (result.GetTestPartResult(part).failed()) std::fprintf(stderr, "%s\n", result.GetTestPartResult(part).message());
    std::fflush(stderr);
    return ::testing::Test::HasFailure() ? 1 : 0;
}

// Each event of the user's, its handler taking away the event's node, the
// tree or its window: the program goes on, with no error, and the view is
// never left to work on what went. Each case runs in a process of its own:
// the view going on with a freed item ends the process.
TEST_F(TreeViews, RealInputAHandlerMayTakeAwayTheNodeTheTreeOrTheWindow) {
    const UserAct acts[] = {UserAct::Select, UserAct::DoubleClick, UserAct::Return, UserAct::Expand,
                            UserAct::Collapse};
    const Disposal disposals[] = {Disposal::Node, Disposal::Tree, Disposal::Window};
    for (UserAct act : acts) {
        for (Disposal disposal : disposals) {
            SCOPED_TRACE(std::string(nameOf(act)) + ", the handler disposes the " + nameOf(disposal));
            EXPECT_EXIT(
                {
                    handlerTakesAway(act, disposal);
                    std::_Exit(failuresToStandardError());
                },
                ::testing::ExitedWithCode(0), "");
        }
    }
}

// Tab comes to the view and leaves it in the column's order; the view
// reports the focus coming and going, as every control does.
TEST_F(TreeViews, RealInputTabReachesItInChildOrder) {
    std::vector<std::string> focus;
    tree->onFocusIn([&](FocusEvent&) { focus.push_back("in"); });
    tree->onFocusOut([&](FocusEvent&) { focus.push_back("out"); });
    focusForRealInput(test::handleOf(before));
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() != test::handleOf(before); }));
    EXPECT_EQ(GetFocus(), handle());
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() != handle(); }));
    EXPECT_EQ(GetFocus(), test::handleOf(after));
    EXPECT_EQ(focus, (std::vector<std::string>{"in", "out"}));
}

TEST_F(TreeViews, TheNaturalSizeAndColours) {
    int64_t border = 2 * GetSystemMetrics(SM_CXEDGE);
    EXPECT_EQ(tree->naturalWidth(), scaled(160) + GetSystemMetrics(SM_CXVSCROLL) + border);
    EXPECT_EQ(tree->naturalHeight(), 8 * SendMessageW(handle(), TVM_GETITEMHEIGHT, 0, 0) + border);
    tree->backgroundColor(rgb(250, 240, 200));
    tree->textColor(rgb(120, 0, 0));
    EXPECT_EQ(SendMessageW(handle(), TVM_GETBKCOLOR, 0, 0), RGB(250, 240, 200));
    EXPECT_EQ(SendMessageW(handle(), TVM_GETTEXTCOLOR, 0, 0), RGB(120, 0, 0));
}

// The control's font reaches the view, and its rows grow with it; the wheel
// over it scrolls its nodes.
TEST_F(TreeViews, TheFontReachesTheViewAndTheWheelScrollsIt) {
    int64_t height = tree->naturalHeight();
    tree->fontSize(tree->fontSize() * 2);
    auto font = reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0));
    EXPECT_EQ(font, test::peerOf(tree).fFont.get());
    EXPECT_GT(tree->naturalHeight(), height + 8 * 5);

    for (int i = 0; i < 100; ++i) tree->addNode("node " + std::to_string(i));
    app.processEvents();
    RECT shown{};
    GetWindowRect(handle(), &shown);
    LPARAM point = MAKELPARAM((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    HTREEITEM first = nextItem(handle(), nullptr, TVGN_FIRSTVISIBLE);
    SendMessageW(test::handleOf(window), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), point);
    EXPECT_TRUE(pumpUntil([&] { return nextItem(handle(), nullptr, TVGN_FIRSTVISIBLE) != first; }));
}

// A node's place is kept, not searched for among its siblings: asking for it
// costs nothing while the children before it stay as they were, and after a
// change, each child from the change on to the one asked about has its place
// worked out once. The run of children whose places are known
// (fIndexedChildren) counts that work.
TEST_F(TreeViews, ANodesIndexCostsWhatChangedBeforeIt) {
    auto many = tree->addNode("many");
    for (int i = 0; i < 1000; ++i) many->addChild(std::to_string(i));
    EXPECT_EQ(many->fIndexedChildren, 1000u) << "each child appended knows its place";
    struct Step {
        const char* what;
        std::function<void()> change;  // none: the places asked for before hold
        int64_t asked;                 // the child whose index() is asked for
        size_t known;                  // the run of known places afterwards
    };
    const std::vector<Step> steps = {
        {"the last child", {}, 999, 1000},
        {"a child before an insertion", [&] { many->insertChild(500, "new"); }, 10, 500},
        {"a child after it", {}, 700, 701},
        {"one in the run worked out", {}, 600, 701},
        {"the first after a removal at the front", [&] { many->removeChild(0); }, 0, 1},
        {"a child at the end after an append", [&] { many->addChild("end"); }, 1000, 1001},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.change) step.change();
        auto child = many->child(step.asked);
        EXPECT_EQ(child->index(), step.asked);
        EXPECT_EQ(many->fIndexedChildren, step.known);
    }
    for (int64_t place = 0; place < many->childCount(); ++place) EXPECT_EQ(many->child(place)->index(), place);
    EXPECT_EQ(many->fIndexedChildren, static_cast<size_t>(many->childCount()));
}

// Nodes a program still holds outlive their tree without reaching it.
TEST_F(TreeViews, NodesOutliveTheirTree) {
    auto other = newTreeView();
    auto kept = other->addNode("kept");
    other->dispose();
    other.reset();
    EXPECT_FALSE(kept->inTree());
    EXPECT_EQ(errorOf([&] { kept->addChild("x"); }), "The tree node was removed from its tree.");
}

}  // namespace
}  // namespace orvo
