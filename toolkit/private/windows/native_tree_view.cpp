#include "native_tree_view.h"

#include <utility>

#include "app.h"
#include "common_control_classes.h"
#include "error_bridge.h"
#include "gui_thread_owned.h"
#include "native_colors.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "window_procedures.h"

namespace orvo {

namespace {

// Sets a flag for the length of a scope, and puts back what it was.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : fFlag(flag), fPrevious(std::exchange(flag, true)) {}
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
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

HTREEITEM TreeViewWindowPeer::itemOf(const TreeNode& node) const {
    auto found = fItems.find(&node);
    return found == fItems.end() ? nullptr : found->second;
}

void TreeViewWindowPeer::insertNode(TreeNode& node, int64_t index) {
    HWND handle = liveHandle();
    auto parent = node.fParent.lock();
    bool top = parent == tree().fRoot;
    std::wstring text = pUtf8ToUtf16(node.fText);
    TVINSERTSTRUCTW insert{};
    insert.hParent = top ? TVI_ROOT : itemOf(*parent);
    insert.hInsertAfter = index == 0 ? TVI_FIRST : itemOf(*parent->fChildren[static_cast<size_t>(index - 1)]);
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = text.data();
    insert.item.lParam = reinterpret_cast<LPARAM>(&node);
    insert.item.cChildren = node.fChildrenOnDemand ? 1 : 0;
    HTREEITEM item = nullptr;
    {
        FlagScope showing(fShowingChanges);
        item = reinterpret_cast<HTREEITEM>(pSendMessage(handle, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    if (!item) raiseError("The system refused the tree's node.");
    fItems[&node] = item;
    // The parent's first child: its expand button shows, and it opens if
    // the program expanded it before it had one.
    if (!top && parent->fChildren.size() == 1) showItem(itemOf(*parent), *parent);
}

void TreeViewWindowPeer::removeNode(TreeNode& node) {
    HTREEITEM item = itemOf(node);
    if (!item) return;
    {
        FlagScope showing(fShowingChanges);
        pSendMessage(liveHandle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
    }
    std::vector<const TreeNode*> gone{&node};
    while (!gone.empty()) {
        const TreeNode* next = gone.back();
        gone.pop_back();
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
    if (expanded != node.fExpanded)
        pSendMessage(handle, TVM_EXPAND, node.fExpanded ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
}

void TreeViewWindowPeer::showSelection() {
    FlagScope showing(fShowingChanges);
    const auto& selected = tree().fSelectedNode;
    // TVGN_CARET also opens the nodes above and scrolls the node into view.
    HTREEITEM item = selected ? itemOf(*selected) : nullptr;
    pSendMessage(liveHandle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

int64_t TreeViewWindowPeer::rowHeight() { return pSendMessage(liveHandle(), TVM_GETITEMHEIGHT, 0, 0); }

int64_t TreeViewWindowPeer::borderSize() { return 2 * int64_t{sys::GetSystemMetrics(SM_CXEDGE)}; }

int64_t TreeViewWindowPeer::scrollBarWidth() { return sys::GetSystemMetrics(SM_CXVSCROLL); }

void TreeViewWindowPeer::redraw() {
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
            if (!fShowingChanges) tree().selectionChangedByUser(nodeOfItem(change->itemNew));
            return 0;
        case TVN_ITEMEXPANDINGW: {
            TreeNode* node = nodeOfItem(change->itemNew);
            if (fShowingChanges || !(change->action & TVE_EXPAND) || !node) return FALSE;
            auto alive = node->shared_from_this();
            tree().nodeExpandingByUser(node);
            // Children given on demand show; none given, the button goes.
            if (node->inTree()) showNode(*node);
            return FALSE;
        }
        case TVN_ITEMEXPANDEDW:
            if (!fShowingChanges)
                tree().nodeExpandedByUser(nodeOfItem(change->itemNew), (change->action & TVE_EXPAND) != 0);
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
            tree().nodeActivatedByUser(nodeOfItem(item));
            return 0;
        }
        default:
            return NativePeer::handleReflected(message, wParam, lParam);
    }
}

LRESULT CALLBACK pTreeViewWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo
