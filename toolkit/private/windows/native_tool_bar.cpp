#include "native_tool_bar.h"

#include <algorithm>

#include "app.h"
#include "common_control_classes.h"
#include "gui_thread_owned.h"
#include "image_impl.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"

namespace orvo {

namespace {

// A command identifier per entry: its index, past 0 (no command).
WPARAM commandOf(int64_t index) { return static_cast<WPARAM>(index + 1); }

// TB_SETSTATE replaces the whole state byte, so both flags are worked out anew each time: enabled
// and checked gives 4 | 1 = 5, and a disabled, unchecked button gives 0.
BYTE stateOf(const ToolButton& button) {
    BYTE state = 0;
    if (button.fEnabled) state |= TBSTATE_ENABLED;
    if (button.fChecked) state |= TBSTATE_CHECKED;
    return state;
}

}  // namespace

std::shared_ptr<ToolBar> newToolBar() {
    auto bar = makeGuiThreadOwned<ToolBar>();
    bar->fPeer = std::make_shared<ToolBarWindowPeer>(*bar);
    bar->init();
    return bar;
}

// CCS_NOPARENTALIGN and CCS_NORESIZE: the bar keeps the place and size its
// window's layout gives it. TBSTYLE_TOOLTIPS: the bar shows each button's
// hint, asking its parent for it (TBN_GETINFOTIPW, handed back here).
ToolBarWindowPeer::ToolBarWindowPeer(ToolBar& bar)
    : NativePeer(bar, &pCallSystemProcedure), fImageSize(static_cast<int>(scaleToDpi(int64_t{16}))) {
    // The window class has to be registered before makeWindow names it.
    pRegisterCommonControlClasses(ICC_BAR_CLASSES);
    HWND handle = makeWindow(TOOLBARCLASSNAMEA,
                             WS_CHILD | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE |
                                 CCS_NODIVIDER,
                             0);
    // The control tells which TBBUTTON layout the program uses by this size, so it must be sent
    // before the first button is inserted.
    pSendMessage(handle, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Room for 8 images at first, growing by 8; the mask keeps the icons' transparent parts.
    fImages = sys::ImageList_Create(fImageSize, fImageSize, ILC_COLOR32 | ILC_MASK, 8, 8);
    if (!fImages) raiseError("The system refused the tool bar's image list.");
    pSendMessage(handle, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(fImages));
}

// The bar's window goes first (it uses the list until then). Nothing is
// raised from here: a window the system would not destroy is left to go with
// the process.
ToolBarWindowPeer::~ToolBarWindowPeer() {
    try {
        destroy();
    } catch (...) {
    }
    if (fImages) sys::ImageList_Destroy(fImages);
}

// The image is scaled to the list's size once, before it becomes an icon;
// the list's room doubles when it is full (ImageList_SetImageCount, whose
// new images are filled with ImageList_ReplaceIcon as Microsoft documents).
int ToolBarWindowPeer::placeImage(const ToolButton& button) {
    OwnedIcon icon = static_cast<ImageImpl&>(*button.fImage).makeIcon(fImageSize);
    if (!icon) raiseError("The system refused a tool button's image.");
    if (fImagesUsed == fImagesHeld) {
        int grown = std::max(8, fImagesHeld * 2);
        if (!sys::ImageList_SetImageCount(fImages, static_cast<UINT>(grown)))
            raiseError("The system refused a tool button's image.");
        fImagesHeld = grown;
    }
    int image = sys::ImageList_ReplaceIcon(fImages, fImagesUsed, icon.get());
    if (image < 0) raiseError("The system refused a tool button's image.");
    return fImagesUsed++;
}

void ToolBarWindowPeer::insertEntry(int64_t index) {
    HWND handle = liveHandle();
    const auto& button = bar().fEntries[index];
    TBBUTTON native{};
    native.idCommand = static_cast<int>(commandOf(index));
    if (!button) {
        native.fsStyle = BTNS_SEP;
    } else {
        native.iBitmap = placeImage(*button);
        native.fsState = stateOf(*button);
        native.fsStyle = BTNS_BUTTON | (button->fToggle ? BTNS_CHECK : 0);
    }
    if (!pSendMessage(handle, TB_INSERTBUTTONW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&native))) {
        // The image's place goes to the next button.
        if (button) --fImagesUsed;
        raiseError("The system refused a tool button.");
    }
    fImageOfEntry.insert(fImageOfEntry.begin() + index, button ? native.iBitmap : -1);
}

// The native button goes first; once it is gone nothing here raises, so
// that the bar's entries and the native ones stay one for one. The entries
// after it move up one, and their commands (their indexes) with them.
void ToolBarWindowPeer::removeEntry(int64_t index) {
    HWND handle = liveHandle();
    if (!pSendMessage(handle, TB_DELETEBUTTON, static_cast<WPARAM>(index), 0))
        raiseError("The system refused to remove a tool button.");
    int image = fImageOfEntry[index];
    fImageOfEntry.erase(fImageOfEntry.begin() + index);
    for (auto later = static_cast<size_t>(index); later < fImageOfEntry.size(); ++later)
        pSendMessage(handle, TB_SETCMDID, later, commandOf(static_cast<int64_t>(later)));
    if (image >= 0) releaseImage(image);
}

void ToolBarWindowPeer::releaseImage(int image) {
    int last = fImagesUsed - 1;
    if (image != last) {
        auto owner = std::find(fImageOfEntry.begin(), fImageOfEntry.end(), last);
        if (owner != fImageOfEntry.end()) {
            // A copy the system refuses leaves the last image where it is and
            // the removed one's place unused.
            if (!sys::ImageList_Copy(fImages, image, fImages, last, ILCF_MOVE)) return;
            auto entry = static_cast<int64_t>(owner - fImageOfEntry.begin());
            pSendMessage(liveHandle(), TB_CHANGEBITMAP, commandOf(entry), MAKELPARAM(image, 0));
            *owner = image;
        }
    }
    --fImagesUsed;
    if (fImagesHeld > 8 && fImagesUsed * 4 <= fImagesHeld) {
        int shrunk = std::max(8, fImagesHeld / 2);
        // A list the system will not shrink keeps its room.
        if (sys::ImageList_SetImageCount(fImages, static_cast<UINT>(shrunk))) fImagesHeld = shrunk;
    }
}

// The new image takes the old one's place in the list; the bar is told to
// paint again, as the list changed under it.
void ToolBarWindowPeer::showButtonImage(int64_t index) {
    const auto& button = bar().fEntries[index];
    OwnedIcon icon = static_cast<ImageImpl&>(*button->fImage).makeIcon(fImageSize);
    if (!icon) raiseError("The system refused a tool button's image.");
    if (sys::ImageList_ReplaceIcon(fImages, fImageOfEntry[index], icon.get()) < 0)
        raiseError("The system refused a tool button's image.");
    sys::InvalidateRect(liveHandle(), nullptr, TRUE);
}

// The entry must be a button: a separator's null entry would be dereferenced here.
void ToolBarWindowPeer::showButtonState(int64_t index) {
    const auto& button = bar().fEntries[index];
    pSendMessage(liveHandle(), TB_SETSTATE, commandOf(index), MAKELPARAM(stateOf(*button), 0));
}

int64_t ToolBarWindowPeer::barHeight() {
    // The reply packs the width in the low word and the height in the high word: 0x00160018 is 24
    // wide and 22 high, which makes a bar of 26.
    auto size = static_cast<DWORD>(pSendMessage(liveHandle(), TB_GETBUTTONSIZE, 0, 0));
    // Two pixels above and below the buttons, as the system's own bar.
    return HIWORD(size) + 4;
}

std::optional<int64_t> ToolBarWindowPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    if (message == WM_COMMAND) {
        int64_t index = static_cast<int64_t>(LOWORD(wParam)) - 1;
        // A toggle button has already flipped by the time the command arrives, so the control is
        // asked for the new state instead of the core's fChecked.
        bool checked = pSendMessage(liveHandle(), TB_ISBUTTONCHECKED, LOWORD(wParam), 0) != 0;
        bar().buttonClickedByUser(index, checked);
        return 0;
    }
    if (message == WM_NOTIFY) {
        // Notification structures begin with an NMHDR, so the code can be read through this type
        // before it is known to be the right one.
        auto* tip = reinterpret_cast<NMTBGETINFOTIPW*>(lParam);
        if (tip->hdr.code != TBN_GETINFOTIPW) return {};
        int64_t index = tip->iItem - 1;
        const auto& entries = bar().fEntries;
        // Refuses identifiers outside the entries, separators, which have no hint, and a buffer
        // without room for even the terminator.
        if (index < 0 || index >= static_cast<int64_t>(entries.size()) || !entries[index] || tip->cchTextMax <= 0)
            return 0;
        std::wstring text = pUtf8ToUtf16(entries[index]->fTooltip);
        // One character is kept for the terminator: with cchTextMax 4, "Save" is cut to "Sav".
        size_t length = std::min(text.size(), static_cast<size_t>(tip->cchTextMax - 1));
        std::copy_n(text.c_str(), length, tip->pszText);
        tip->pszText[length] = L'\0';
        return 0;
    }
    return NativePeer::handleReflected(message, wParam, lParam);
}

}  // namespace orvo
