#include "native_tree_view.h"

#include <utility>

#include "app.h"
#include "common_control_classes.h"
#include "error_bridge.h"
#include "gui_thread_owned.h"
#include "native_colors.h"
#include "native_subclass.h"
#include "native_window.h"
#include "scope_count.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "window_procedures.h"

namespace orvo {

namespace {

// Sets a flag for the length of a scope, and puts back what it was.
class FlagScope {
public:
    // std::exchange reads the old value and sets the flag in one step. In a nested scope the old
    // value is already true, so leaving the inner scope does not end the outer one.
    explicit FlagScope(bool& flag) : fFlag(flag), fPrevious(std::exchange(flag, true)) {}
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    // Runs on exceptions too, which matters because pSendMessage may rethrow an error while the
    // flag is set.
    ~FlagScope() { fFlag = fPrevious; }

private:
    bool& fFlag;
    bool fPrevious;
};

// The node an item shows: its parameter, set when the item was made. Items
// go before their nodes are let go of.
TreeNode* nodeOfItem(const TVITEMW& item) { return reinterpret_cast<TreeNode*>(item.lParam); }

}  // namespace

std::shared_ptr<TreeView> newTreeView() {
    auto tree = makeGuiThreadOwned<TreeView>();
    tree->fPeer = std::make_shared<TreeViewWindowPeer>(*tree);
    tree->init();
    return tree;
}

TreeViewWindowPeer::TreeViewWindowPeer(TreeView& tree) : NativePeer(tree, &pTreeViewWndProc) {
    pRegisterCommonControlClasses(ICC_TREEVIEW_CLASSES);
    makeWindow("SysTreeView32",
               WS_CHILD | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
               WS_EX_CLIENTEDGE);
}

// A failed lookup is an ordinary answer: callers use null to skip nodes that have no item.
HTREEITEM TreeViewWindowPeer::itemOf(const TreeNode& node) const {
    auto found = fItems.find(&node);
    return found == fItems.end() ? nullptr : found->second;
}

// The node must already be in its parent's fChildren at this index, and its earlier sibling must
// already have an item, since the position is given to the view as "after that sibling".
void TreeViewWindowPeer::insertNode(TreeNode& node, int64_t index) {
    HWND handle = liveHandle();
    auto parent = node.fParent.lock();
    bool top = parent == tree().fRoot;
    std::wstring text = pUtf8ToUtf16(node.fText);
    TVINSERTSTRUCTW insert{};
    // The hidden root has no item of its own, so its children hang from TVI_ROOT.
    insert.hParent = top ? TVI_ROOT : itemOf(*parent);
    // Index 0 has no sibling to follow. Index 2 goes after the item of fChildren[1].
    insert.hInsertAfter = index == 0 ? TVI_FIRST : itemOf(*parent->fChildren[static_cast<size_t>(index - 1)]);
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = text.data();
    insert.item.lParam = reinterpret_cast<LPARAM>(&node);
    // A count of 1 shows the expand button although no child exists yet, so that the user can ask
    // for the children.
    insert.item.cChildren = node.fChildrenOnDemand ? 1 : 0;
    HTREEITEM item = nullptr;
    {
        FlagScope showing(fShowingChanges);
        item = reinterpret_cast<HTREEITEM>(pSendMessage(handle, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    if (!item) raiseError("The system refused the tree's node.");
    // Recorded only after the view accepted the node, so a refused node leaves no entry behind.
    fItems[&node] = item;
    // The parent's first child: its expand button shows, and it opens if
    // the program expanded it before it had one.
    if (!top && parent->fChildren.size() == 1) showItem(itemOf(*parent), *parent);
}

// Must run while the node still holds its children: the view deletes the whole branch with the
// item, and the walk below finds the matching map entries through fChildren. A node without an
// item is ignored.
void TreeViewWindowPeer::removeNode(TreeNode& node) {
    HTREEITEM item = itemOf(node);
    if (!item) return;
    {
        FlagScope showing(fShowingChanges);
        pSendMessage(liveHandle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
    }
    // Walks the branch with its own stack instead of recursion, so a deep tree does not use up the
    // call stack. For a node A with children B and C, A is erased first, then C, then B.
    std::vector<const TreeNode*> gone{&node};
    while (!gone.empty()) {
        const TreeNode* next = gone.back();
        gone.pop_back();
        // Erasing a node that was never shown does nothing, so the walk needs no check.
        fItems.erase(next);
        for (const auto& child : next->fChildren) gone.push_back(child.get());
    }
}

void TreeViewWindowPeer::showNode(TreeNode& node) {
    if (HTREEITEM item = itemOf(node)) showItem(item, node);
}

void TreeViewWindowPeer::showItem(HTREEITEM item, TreeNode& node) {
    HWND handle = liveHandle();
    FlagScope showing(fShowingChanges);
    std::wstring text = pUtf8ToUtf16(node.fText);
    TVITEMW shown{};
    shown.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_CHILDREN;
    shown.hItem = item;
    shown.pszText = text.data();
    shown.cChildren = !node.fChildren.empty() || node.fChildrenOnDemand ? 1 : 0;
    pSendMessage(handle, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&shown));
    if (node.fChildren.empty()) return;
    LRESULT state = pSendMessage(handle, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED);
    bool expanded = (state & TVIS_EXPANDED) != 0;
    if (expanded == node.fExpanded) return;
    pSendMessage(handle, TVM_EXPAND, node.fExpanded ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
    // A collapse that hid the selected node moved the view's selection up
    // to it; the view reported that as a change of the user's.
    if (!node.fExpanded) takeSelectionFromView();
}

void TreeViewWindowPeer::takeSelectionFromView() {
    HWND handle = liveHandle();
    auto item = reinterpret_cast<HTREEITEM>(pSendMessage(handle, TVM_GETNEXTITEM, TVGN_CARET, 0));
    TVITEMW shown{};
    shown.mask = TVIF_HANDLE | TVIF_PARAM;
    shown.hItem = item;
    if (item) pSendMessage(handle, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&shown));
    tree().takeSelectionFromView(item ? nodeOfItem(shown) : nullptr);
}

// With no selected node, or one that has no item, the null item clears the view's selection.
void TreeViewWindowPeer::showSelection() {
    FlagScope showing(fShowingChanges);
    const auto& selected = tree().fSelectedNode;
    // TVGN_CARET also opens the nodes above and scrolls the node into view.
    HTREEITEM item = selected ? itemOf(*selected) : nullptr;
    pSendMessage(liveHandle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

int64_t TreeViewWindowPeer::rowHeight() { return pSendMessage(liveHandle(), TVM_GETITEMHEIGHT, 0, 0); }

// The client edge lies on two opposite sides: an edge of 2 gives 4.
int64_t TreeViewWindowPeer::borderSize() { return 2 * int64_t{sys::GetSystemMetrics(SM_CXEDGE)}; }

int64_t TreeViewWindowPeer::scrollBarWidth() { return sys::GetSystemMetrics(SM_CXVSCROLL); }

void TreeViewWindowPeer::redraw() {
    // A redraw may be asked for when there is no window; the colours are then skipped. They are
    // read from the tree at each redraw, so a changed colour needs no message of its own.
    if (HWND handle = madeHandle()) {
        pSendMessage(handle, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(pColorToRGB32(tree().backgroundColor())));
        pSendMessage(handle, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(pColorToRGB32(tree().textColor())));
    }
    NativePeer::redraw();
}

std::optional<int64_t> TreeViewWindowPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    if (message != WM_NOTIFY) return NativePeer::handleReflected(message, wParam, lParam);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
    switch (header->code) {
        case TVN_SELCHANGEDW:
            if (!fShowingChanges && tree().takeSelectionFromView(nodeOfItem(change->itemNew)))
                raiseLater(UserChange::Selection, nullptr);
            return 0;
        case TVN_ITEMEXPANDINGW: {
            TreeNode* node = nodeOfItem(change->itemNew);
            if (fShowingChanges || !(change->action & TVE_EXPAND) || !node) return FALSE;
            // The view does not open the node itself: onExpand may give it
            // its children, remove it or dispose the view. It opens once the
            // handler has run, if it is still there (raise). TRUE is what
            // stops the view's own expansion; Windows' view would go on
            // expanding an item removed in the notification (Wine's happens
            // to survive it, but not losing the item in TVN_ITEMEXPANDED).
            raiseLater(UserChange::Expansion, node);
            return TRUE;
        }
        case TVN_ITEMEXPANDEDW:
            if (!fShowingChanges) {
                TreeNode* node = nodeOfItem(change->itemNew);
                bool expanded = (change->action & TVE_EXPAND) != 0;
                tree().takeExpandedFromView(node, expanded);
                if (!expanded) raiseLater(UserChange::Collapse, node);
            }
            return 0;
        case NM_DBLCLK: {
            HWND handle = liveHandle();
            TVHITTESTINFO hit{};
            sys::GetCursorPos(&hit.pt);
            sys::MapWindowPoints(nullptr, handle, &hit.pt, 1);
            pSendMessage(handle, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (!hit.hItem || !(hit.flags & TVHT_ONITEM)) return 0;
            TVITEMW item{};
            item.mask = TVIF_HANDLE | TVIF_PARAM;
            item.hItem = hit.hItem;
            pSendMessage(handle, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            raiseLater(UserChange::Activation, nodeOfItem(item));
            return 0;
        }
        default:
            return NativePeer::handleReflected(message, wParam, lParam);
    }
}

void TreeViewWindowPeer::raiseLater(UserChange change, TreeNode* node) {
    if (change != UserChange::Selection && !node) return;
    fWaitingEvents.push_back({change, node ? node->shared_from_this() : nullptr});
}

LRESULT TreeViewWindowPeer::passToSystem(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    {
        ScopeCount inView(fSystemCalls);
        answer = pCallSystemProcedure(handle, message, wParam, lParam);
    }
    raiseWaitingEvents();
    return answer;
}

// One at a time, in the order the view reported them. A handler's own
// changes to the tree call the view's procedure too: the events still
// waiting are raised after the handler, not inside what it calls.
void TreeViewWindowPeer::raiseWaitingEvents() {
    if (fSystemCalls > 0 || fRaising) return;
    FlagScope raising(fRaising);
    while (!fWaitingEvents.empty()) {
        WaitingEvent next = std::move(fWaitingEvents.front());
        fWaitingEvents.pop_front();
        // A tree disposed, or gone with its window, hears of nothing more.
        if (gone()) {
            fWaitingEvents.clear();
            return;
        }
        try {
            raise(next);
        } catch (...) {
            // The rest of what the message caused goes with the error.
            fWaitingEvents.clear();
            throw;
        }
    }
}

void TreeViewWindowPeer::raise(const WaitingEvent& waiting) {
    TreeNode* node = waiting.node.get();
    switch (waiting.change) {
        case UserChange::Selection:
            tree().raiseSelectionChange();
            break;
        case UserChange::Activation:
            tree().raiseActivate(node);
            break;
        case UserChange::Expansion:
            tree().raiseExpand(node);
            // Children given on demand show; none given, the button goes.
            if (!gone() && node->fTree == &tree()) showNode(*node);
            break;
        case UserChange::Collapse:
            tree().raiseCollapse(node);
            break;
    }
}

LRESULT CALLBACK pTreeViewWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        PWndProcResult handled = pCommonControlWndProc(handle, message, wParam, lParam);
        if (handled != PWndProcResult_Continue)
            return pAnswer(handled, &pCallSystemProcedure, handle, message, wParam, lParam);
        // Held for the whole message: an event's handler may dispose the
        // tree, or the window it is in.
        auto peer = pPeerOf<TreeViewWindowPeer>(handle);
        if (!peer) return pCallSystemProcedure(handle, message, wParam, lParam);
        return peer->passToSystem(handle, message, wParam, lParam);
    });
}

}  // namespace orvo
