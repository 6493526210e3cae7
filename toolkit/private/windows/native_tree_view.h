// The native side of a tree: the system's tree view (a tab stop), with
// lines and expand buttons, subclassed so that it takes part in the
// toolkit's input handling. Each node is an item whose parameter is the
// node; the item's text is the node's. The notifications reach this peer
// through the parent.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

#include "native_peer.h"
#include "tree_view.h"

namespace orvo {

class TreeViewWindowPeer : public NativePeer, public TreeViewPeer {
public:
    explicit TreeViewWindowPeer(TreeView& tree);

    void insertNode(TreeNode& node, int64_t index) override;
    void removeNode(TreeNode& node) override;
    void showNode(TreeNode& node) override;
    void showSelection() override;
    int64_t rowHeight() override;
    int64_t borderSize() override;
    int64_t scrollBarWidth() override;
    // The colours go to the view, which paints its own background.
    void redraw() override;
    // TVN_SELCHANGED, TVN_ITEMEXPANDING and TVN_ITEMEXPANDED the user
    // caused, and a double-click on a node.
    std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;

    // The item showing the node; null for the hidden root or a node not
    // shown.
    HTREEITEM itemOf(const TreeNode& node) const;

    // A message the toolkit passes on to the system's procedure for the
    // view; then the events of what the user did meanwhile.
    LRESULT passToSystem(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

private:
    TreeView& tree() const { return static_cast<TreeView&>(control()); }
    // The item's text, expand button and state as the node has them.
    void showItem(HTREEITEM item, TreeNode& node);
    // The view's selection read back into the tree, without an event: the
    // system moves it when a collapse hides the selected node.
    void takeSelectionFromView();

    // The user's doings the view reports from inside its procedure: the
    // view goes on using its items and its own state after each
    // notification returns, so a handler that removed an item or destroyed
    // the view would leave it working on what is gone. Their events wait
    // until the outermost call of the view's procedure has returned.
    enum class UserChange { Selection, Activation, Expansion, Collapse };
    struct WaitingEvent {
        UserChange change;
        std::shared_ptr<TreeNode> node;  // kept alive until it is raised
    };
    void raiseLater(UserChange change, TreeNode* node);
    void raiseWaitingEvents();
    void raise(const WaitingEvent& waiting);

    std::unordered_map<const TreeNode*, HTREEITEM> fItems;
    // Set while the program's changes are shown: the view reports them as it
    // reports the user's.
    bool fShowingChanges = false;
    // Calls of the view's own procedure under way.
    int fSystemCalls = 0;
    bool fRaising = false;
    std::deque<WaitingEvent> fWaitingEvents;
};

// The toolkit's input handling for the tree, then the system's.
LRESULT CALLBACK pTreeViewWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo
