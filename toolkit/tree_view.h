// A tree: nodes of text, each with children of its own, shown expanded or
// collapsed. A node's children may wait until the user first expands it
// (childrenOnDemand, onExpand), so a tree over a whole disk costs what is
// shown. The user selects one node, activates it with a double-click or
// Return, and expands and collapses nodes with the mouse and the keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control.h"
#include "types.h"

namespace orvo {

class TreeView;
class TreeNode;

// The node a tree's event is about.
struct TreeNodeEvent : ControlEvent {
    std::shared_ptr<TreeNode> node;
};

using TreeNodeHandler = EventSlot<TreeNodeEvent>::Handler;

// A node of a tree, made by the tree or by another node and held by its
// parent. Once removed from its tree, a node's operations raise.
class TreeNode : public std::enable_shared_from_this<TreeNode> {
public:
    std::string text();
    void text(const std::string& text);
    // Appends a child and returns it.
    std::shared_ptr<TreeNode> addChild(const std::string& text);
    // 0 to childCount(): before the child at index, or at the end.
    std::shared_ptr<TreeNode> insertChild(int64_t index, const std::string& text);
    // The child and everything under it leave the tree.
    void removeChild(int64_t index);
    void clearChildren();
    int64_t childCount();
    std::shared_ptr<TreeNode> child(int64_t index);
    // The node above; null for a node at the top of the tree.
    std::shared_ptr<TreeNode> parent();
    // Its place among its parent's children: kept, not searched for, so
    // that it costs nothing while the children before it stay as they are.
    int64_t index();
    // Whether its children show. A node without children shows none.
    bool expanded();
    void expanded(bool value);
    // Shows the expand button before the node has children: the program
    // gives them when the user first expands it (onExpand). Goes off once
    // the node is expanded.
    bool childrenOnDemand();
    void childrenOnDemand(bool value);
    // Still in its tree.
    bool inTree() const { return fTree != nullptr; }

    std::string fText;
    bool fExpanded = false;
    bool fChildrenOnDemand = false;
    std::vector<std::shared_ptr<TreeNode>> fChildren;
    std::weak_ptr<TreeNode> fParent;  // the tree's hidden root for a top node
    TreeView* fTree = nullptr;        // null once removed; never owns
    // The places of the children are kept lazily: the first
    // fIndexedChildren children hold theirs in fIndex. A child put in or
    // taken out shortens that run to the children before it; index() takes
    // it on to the child asked about, so each place is worked out once per
    // change before it.
    int64_t fIndex = 0;
    size_t fIndexedChildren = 0;

private:
    friend class TreeView;
    TreeView& tree();
    void checkChildIndex(int64_t index, int64_t extra);
    // A child was put in at index, or taken out from there.
    void childrenChangedAt(size_t index);
};

// What a tree asks of its native side beyond what any control's peer does.
class TreeViewPeer {
public:
    virtual ~TreeViewPeer() = default;
    // The node was put in the model, at index among its parent's children.
    virtual void insertNode(TreeNode& node, int64_t index) = 0;
    // The node (and what is under it) is about to leave the model.
    virtual void removeNode(TreeNode& node) = 0;
    // The node's text, expand button or expanded state changed.
    virtual void showNode(TreeNode& node) = 0;
    // The selection changed (TreeView::fSelectedNode).
    virtual void showSelection() = 0;
    virtual int64_t rowHeight() = 0;
    // The border, both sides together, and the vertical scroll bar's width.
    virtual int64_t borderSize() = 0;
    virtual int64_t scrollBarWidth() = 0;
};

class TreeView : public Control {
public:
    TreeView();
    // The nodes a program still holds are out of the tree from now on.
    ~TreeView() override;
    // Auto-sized in both directions, no nodes, nothing selected, in the
    // system's field colour.
    void init();

    // The nodes at the top of the tree, as TreeNode's children.
    virtual std::shared_ptr<TreeNode> addNode(const std::string& text);
    virtual std::shared_ptr<TreeNode> insertNode(int64_t index, const std::string& text);
    virtual void removeNode(int64_t index);
    virtual void clearNodes();
    virtual int64_t nodeCount();
    virtual std::shared_ptr<TreeNode> node(int64_t index);

    // Null when no node is selected.
    virtual std::shared_ptr<TreeNode> selectedNode();
    // Null selects none; a node of another tree, or removed, raises. The
    // nodes above it expand so that it shows. Raises no onSelectionChange.
    virtual void selectedNode(const std::shared_ptr<TreeNode>& node);

    // naturalWidth wide (scaled), with the scroll bar and the border;
    // naturalRows rows high.
    int64_t naturalWidth() override;
    int64_t naturalHeight() override;
    void initStyle() override;
    // Return (or Enter) that no onKeyDown handler took activates the
    // selected node.
    void handleKeyDownEvent(KeyboardEvent& event) override;
    const char* systemDrawnKind() override { return "TreeView"; }

    // Raised for the user's changes only, never for the program's.
    EventSlot<SelectionChangeEvent> onSelectionChange;
    EventSlot<TreeNodeEvent> onActivate;
    // The user expands a node: raised before its children show, so that
    // the program can give them now.
    EventSlot<TreeNodeEvent> onExpand;
    EventSlot<TreeNodeEvent> onCollapse;

    // What the native tree reports of the user, in two steps: the view's
    // state is taken at once (take...), while the system may still be at
    // work on the message; the events are raised once it is done with it
    // (raise...), when a handler may change anything, and dispose the tree
    // or its window. A node out of this tree raises nothing.
    // The view's selection: whether it changed. Raises nothing, so the
    // native side also calls it after a change of the program's that moved
    // the view's selection (a collapse hiding the selected node).
    bool takeSelectionFromView(TreeNode* node);
    void takeExpandedFromView(TreeNode* node, bool expanded);
    void raiseSelectionChange();
    void raiseActivate(TreeNode* node);
    // onExpand; then the node, still in the tree, gives no more children on
    // demand and opens when it has any (the native side shows it open).
    void raiseExpand(TreeNode* node);
    void raiseCollapse(TreeNode* node);

    static constexpr int64_t naturalRows = 8;
    static constexpr int64_t naturalTextWidth = 160;

    // The hidden root, whose children are the nodes at the top.
    std::shared_ptr<TreeNode> fRoot;
    std::shared_ptr<TreeNode> fSelectedNode;

protected:
    // The nodes leave the tree with its window: a disposed tree has none.
    void destroy() override;

private:
    friend class TreeNode;
    TreeViewPeer& treeViewPeer();
    std::shared_ptr<TreeNode> insertUnder(TreeNode& parent, int64_t index, const std::string& text);
    void removeUnder(TreeNode& parent, int64_t index);
    void raiseNodeEvent(EventSlot<TreeNodeEvent>& slot, TreeNode* node);
};

std::shared_ptr<TreeView> newTreeView();

}  // namespace orvo
