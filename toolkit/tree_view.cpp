/*
 * Holds a tree's nodes under a hidden root and keeps the native view in step with them. Program
 * changes go through insertUnder and removeUnder, whether they start at the tree or at a node, so
 * the model, the cached places, the selection and the peer are updated together. A node's fTree is
 * a plain pointer that marks membership: it is cleared when the node is removed and when the tree
 * is disposed or destroyed, and operations that need the tree then raise. User changes arrive
 * through the take and raise methods, which record state and raise events without calling the peer
 * back.
 */
#include "tree_view.h"

#include <algorithm>
#include <utility>

#include "app.h"
#include "caption.h"

namespace orvo {

namespace {

// Every node under node (node too), parents before children, without
// recursion: a tree may be as deep as a program makes it.
template <class Visit>
void forEachUnder(TreeNode& node, Visit visit) {
    // A stack of nodes still to visit, so siblings come last to first: for A with children B and
    // C, and D under B, the order is A, C, B, D. The pointers own nothing, so visit must not free
    // nodes.
    std::vector<TreeNode*> waiting{&node};
    while (!waiting.empty()) {
        TreeNode* next = waiting.back();
        waiting.pop_back();
        visit(*next);
        for (const auto& child : next->fChildren) waiting.push_back(child.get());
    }
}

}  // namespace

TreeView& TreeNode::tree() {
    if (!fTree) raiseError("The tree node was removed from its tree.");
    return *fTree;
}

std::string TreeNode::text() { return fText; }

void TreeNode::text(const std::string& text) {
    TreeView& view = tree();
    view.peer().requireNative();
    // The peer is handed only the node, so the new text must be in place before showNode; a
    // failure restores the old one.
    std::string previous = std::exchange(fText, text);
    try {
        view.treeViewPeer().showNode(*this);
    } catch (...) {
        fText = previous;
        throw;
    }
    view.wantedSizeChanged();
}

std::shared_ptr<TreeNode> TreeNode::addChild(const std::string& text) {
    return tree().insertUnder(*this, childCount(), text);
}

std::shared_ptr<TreeNode> TreeNode::insertChild(int64_t index, const std::string& text) {
    // The extra 1 admits the end as a place: with 3 children, 0 to 3 are valid here but 0 to 2 in
    // child() and removeChild().
    checkChildIndex(index, 1);
    return tree().insertUnder(*this, index, text);
}

void TreeNode::removeChild(int64_t index) {
    checkChildIndex(index, 0);
    tree().removeUnder(*this, index);
}

// Taking the last child each time moves no siblings and leaves the known places before it valid.
void TreeNode::clearChildren() {
    TreeView& view = tree();
    while (!fChildren.empty()) view.removeUnder(*this, childCount() - 1);
}

int64_t TreeNode::childCount() { return static_cast<int64_t>(fChildren.size()); }

std::shared_ptr<TreeNode> TreeNode::child(int64_t index) {
    checkChildIndex(index, 0);
    return fChildren[static_cast<size_t>(index)];
}

std::shared_ptr<TreeNode> TreeNode::parent() {
    auto above = fParent.lock();
    // The hidden root is never handed out, so a top node reports no parent. A removed node reports
    // none either, even while its former parent is still alive.
    if (!above || !fTree || above == fTree->fRoot) return nullptr;
    return above;
}

int64_t TreeNode::index() {
    auto above = fParent.lock();
    if (!above || !fTree) return -1;
    auto& siblings = above->fChildren;
    // A place kept before a change further on still holds; one kept before
    // a change before it may be stale, and then the node is in the run not
    // yet worked out again.
    auto kept = static_cast<size_t>(fIndex);
    // The run never exceeds the number of children, so testing it first keeps the subscript in
    // range. The identity test catches a stale place that happens to fall inside the run.
    if (kept < above->fIndexedChildren && siblings[kept].get() == this) return fIndex;
    // With A, B, C, D all known, inserting X at 1 cuts the run to 1. Asking for C then numbers X
    // 1, B 2 and C 3 and stops with a run of 4. D still holds 3, where C now stands, so its own
    // question continues at 4.
    for (size_t place = above->fIndexedChildren; place < siblings.size(); ++place) {
        siblings[place]->fIndex = static_cast<int64_t>(place);
        above->fIndexedChildren = place + 1;
        if (siblings[place].get() == this) return fIndex;
    }
    return -1;
}

void TreeNode::childrenChangedAt(size_t index) { fIndexedChildren = std::min(fIndexedChildren, index); }

bool TreeNode::expanded() { return fExpanded; }

void TreeNode::expanded(bool value) {
    TreeView& view = tree();
    view.peer().requireNative();
    fExpanded = value;
    view.treeViewPeer().showNode(*this);
}

bool TreeNode::childrenOnDemand() { return fChildrenOnDemand; }

void TreeNode::childrenOnDemand(bool value) {
    TreeView& view = tree();
    view.peer().requireNative();
    fChildrenOnDemand = value;
    view.treeViewPeer().showNode(*this);
}

void TreeNode::checkChildIndex(int64_t index, int64_t extra) {
    int64_t end = childCount() + extra;
    if (index < 0 || index >= end)
        raiseError("Node index " + std::to_string(index) + " is out of range: the node has " +
                   std::to_string(childCount()) + " children.");
}

// The root gets its tree here because insertUnder, which sets it for other nodes, never makes the
// root.
TreeView::TreeView() : fRoot(std::make_shared<TreeNode>()) { fRoot->fTree = this; }

TreeView::~TreeView() {
    forEachUnder(*fRoot, [](TreeNode& node) { node.fTree = nullptr; });
}

TreeViewPeer& TreeView::treeViewPeer() { return dynamic_cast<TreeViewPeer&>(peer()); }

void TreeView::init() {
    Control::init();
    autoSizeWithMinimum(*this, 20);
}

void TreeView::initStyle() {
    Control::initStyle();
    useFieldColours();
}

std::shared_ptr<TreeNode> TreeView::addNode(const std::string& text) { return fRoot->addChild(text); }

std::shared_ptr<TreeNode> TreeView::insertNode(int64_t index, const std::string& text) {
    // Checked here before TreeNode checks the same range, so that the message speaks of the tree's
    // top and not of a node the program cannot see.
    if (index < 0 || index > nodeCount())
        raiseError("Node index " + std::to_string(index) + " is out of range: the tree has " +
                   std::to_string(nodeCount()) + " nodes at its top.");
    return fRoot->insertChild(index, text);
}

void TreeView::removeNode(int64_t index) {
    if (index < 0 || index >= nodeCount())
        raiseError("Node index " + std::to_string(index) + " is out of range: the tree has " +
                   std::to_string(nodeCount()) + " nodes at its top.");
    fRoot->removeChild(index);
}

void TreeView::clearNodes() { fRoot->clearChildren(); }

int64_t TreeView::nodeCount() { return fRoot->childCount(); }

std::shared_ptr<TreeNode> TreeView::node(int64_t index) {
    if (index < 0 || index >= nodeCount())
        raiseError("Node index " + std::to_string(index) + " is out of range: the tree has " +
                   std::to_string(nodeCount()) + " nodes at its top.");
    return fRoot->child(index);
}

std::shared_ptr<TreeNode> TreeView::selectedNode() { return fSelectedNode; }

void TreeView::selectedNode(const std::shared_ptr<TreeNode>& node) {
    peer().requireNative();
    // A removed node has a null fTree and fails here too. The root passes this test, since its
    // fTree is this tree, and is refused by the next.
    if (node && node->fTree != this) raiseError("The tree node is not in this tree.");
    if (node == fRoot) raiseError("The tree node is not in this tree.");
    // The nodes above it open, as the system opens them to show it.
    for (auto above = node ? node->parent() : nullptr; above; above = above->parent()) above->fExpanded = true;
    fSelectedNode = node;
    treeViewPeer().showSelection();
}

std::shared_ptr<TreeNode> TreeView::insertUnder(TreeNode& parent, int64_t index, const std::string& text) {
    peer().requireNative();
    auto node = std::make_shared<TreeNode>();
    node->fText = text;
    node->fTree = this;
    node->fParent = parent.weak_from_this();
    parent.fChildren.insert(parent.fChildren.begin() + index, node);
    parent.childrenChangedAt(static_cast<size_t>(index));
    // Appended after children whose places are known, it knows its own.
    if (parent.fIndexedChildren == static_cast<size_t>(index) && index == parent.childCount() - 1) {
        // With 3 children all known, an append at 3 takes the run to 4. Had only 1 been known, the
        // run would stay at 1 and index() would work out the place when asked.
        node->fIndex = index;
        parent.fIndexedChildren = static_cast<size_t>(index) + 1;
    }
    try {
        treeViewPeer().insertNode(*node, index);
    } catch (...) {
        // Undoes the insertion when the peer fails, and cuts the run again because it may already
        // count the node.
        parent.fChildren.erase(parent.fChildren.begin() + index);
        parent.childrenChangedAt(static_cast<size_t>(index));
        node->fTree = nullptr;
        throw;
    }
    wantedSizeChanged();
    return node;
}

void TreeView::removeUnder(TreeNode& parent, int64_t index) {
    peer().requireNative();
    // This reference keeps the node and everything under it alive after the erase, for the walk
    // below.
    std::shared_ptr<TreeNode> node = parent.fChildren[static_cast<size_t>(index)];
    // The peer goes first, while the node is still in the model; if it raises, nothing here has
    // changed.
    treeViewPeer().removeNode(*node);
    parent.fChildren.erase(parent.fChildren.begin() + index);
    parent.childrenChangedAt(static_cast<size_t>(index));
    bool selectionWent = false;
    // The selected node may lie at any depth under the removed one, so the whole subtree is
    // compared while each node is detached.
    forEachUnder(*node, [&](TreeNode& gone) {
        if (fSelectedNode.get() == &gone) selectionWent = true;
        gone.fTree = nullptr;
    });
    if (selectionWent) {
        fSelectedNode.reset();
        treeViewPeer().showSelection();
    }
    // A node left without children closes, so children added later do not appear already expanded.
    // The root is exempt, as the view does not show it.
    if (parent.fChildren.empty() && &parent != fRoot.get()) {
        parent.fExpanded = false;
        treeViewPeer().showNode(parent);
    }
    wantedSizeChanged();
}

int64_t TreeView::naturalWidth() {
    return scaleToDpi(naturalTextWidth) + treeViewPeer().scrollBarWidth() + treeViewPeer().borderSize();
}

// With rows of 20 and a border of 4 this gives 8 * 20 + 4 = 164.
int64_t TreeView::naturalHeight() { return naturalRows * treeViewPeer().rowHeight() + treeViewPeer().borderSize(); }

void TreeView::handleKeyDownEvent(KeyboardEvent& event) {
    Control::handleKeyDownEvent(event);
    // The base class has run first, so a handler may have taken the key already. Without a
    // selection, Return stays unhandled and is left to whatever comes next.
    if (event.handled || (event.key != Key_Return && event.key != Key_NumpadEnter) || !fSelectedNode) return;
    event.handled = true;
    raiseNodeEvent(onActivate, fSelectedNode.get());
}

void TreeView::raiseNodeEvent(EventSlot<TreeNodeEvent>& slot, TreeNode* node) {
    if (!node || node->fTree != this || fDisposing || fDisposed) return;
    // The event shares ownership of tree and node, so both outlive a handler that drops the last
    // other reference.
    TreeNodeEvent event{shared_from_this(), node->shared_from_this()};
    slot.raise(event);
}

bool TreeView::takeSelectionFromView(TreeNode* node) {
    // A node of another tree, or a removed one, counts as no selection.
    if (node && node->fTree != this) node = nullptr;
    if (node == fSelectedNode.get()) return false;
    fSelectedNode = node ? node->shared_from_this() : nullptr;
    return true;
}

void TreeView::takeExpandedFromView(TreeNode* node, bool expanded) {
    if (node && node->fTree == this) node->fExpanded = expanded;
}

void TreeView::raiseSelectionChange() {
    if (fDisposing || fDisposed) return;
    SelectionChangeEvent event{shared_from_this()};
    onSelectionChange.raise(event);
}

void TreeView::raiseActivate(TreeNode* node) { raiseNodeEvent(onActivate, node); }

// The handler runs first so that it can add children. The on-demand flag then goes off even if it
// added none, in which case the node stays closed.
void TreeView::raiseExpand(TreeNode* node) {
    if (!node || node->fTree != this) return;
    raiseNodeEvent(onExpand, node);
    if (node->fTree != this) return;
    node->fChildrenOnDemand = false;
    if (!node->fChildren.empty()) node->fExpanded = true;
}

void TreeView::raiseCollapse(TreeNode* node) { raiseNodeEvent(onCollapse, node); }

void TreeView::destroy() {
    Control::destroy();
    fSelectedNode.reset();
    // The walk starts below the root, which keeps its fTree until the destructor clears it.
    for (const auto& top : fRoot->fChildren) forEachUnder(*top, [](TreeNode& node) { node.fTree = nullptr; });
}

}  // namespace orvo
