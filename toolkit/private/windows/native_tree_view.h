// The native side of a tree: the system's tree view (a tab stop), with
// lines and expand buttons, subclassed so that it takes part in the
// toolkit's input handling. Each node is an item whose parameter is the
// node; the item's text is the node's. The notifications reach this peer
// through the parent.
#pragma once

#include <cstdint>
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

private:
    TreeView& tree() const { return static_cast<TreeView&>(control()); }
    // The item's text, expand button and state as the node has them.
    void showItem(HTREEITEM item, TreeNode& node);

    std::unordered_map<const TreeNode*, HTREEITEM> fItems;
    // Set while the program's changes are shown: the view reports them as it
    // reports the user's.
    bool fShowingChanges = false;
};

// The toolkit's input handling for the tree, then the system's.
LRESULT CALLBACK pTreeViewWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo
