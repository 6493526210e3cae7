#include "dialogs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cwctype>
#include <memory>
#include <string>
#include <type_traits>

#include "app.h"
#include "error_bridge.h"
#include "file_list.h"
#include "font_size.h"
#include "native_colors.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "top_level_window_peer.h"
#include "window.h"

namespace orvo {

namespace {

// OPENFILENAMEW without its three trailing members (pvReserved, dwReserved,
// FlagsEx): the size every version of Comdlg32 accepts.
constexpr DWORD openFileNameSize = offsetof(OPENFILENAMEW, pvReserved);
static_assert(openFileNameSize == 136);

// The chosen paths come back in the buffer: one path of the longest the
// system allows, or many (2 MiB: tens of thousands of names). Under Wine a
// list too long for the buffer is written past its end instead of failing.
constexpr size_t openBufferUnits = 32768;
constexpr size_t openManyBufferUnits = size_t{1} << 20;
constexpr size_t saveBufferUnits = 500;
constexpr size_t folderBufferUnits = 5000;

// A file dialog returned FALSE: extended error 0 is a cancel.
void checkCancelled() {
    DWORD code = sys::CommDlgExtendedError();
    if (code != 0) raiseError("CommDlg Error Code: " + std::to_string(code));
}

// Description and pattern of each entry, each ended by a zero unit, and one
// more zero unit after the last entry. A description names its pattern, as
// the system's own dialogs do: "TXT files (*.txt)".
std::wstring filterList(const std::wstring& extension) {
    std::wstring kind = extension;
    for (wchar_t& unit : kind) unit = static_cast<wchar_t>(std::towupper(unit));
    std::wstring pattern = L"*." + extension;
    std::wstring list;
    for (const std::wstring& part :
         {kind + L" files (" + pattern + L")", pattern, std::wstring(L"All files (*.*)"), std::wstring(L"*.*")}) {
        list += part;
        list += L'\0';
    }
    list += L'\0';
    return list;
}

// A filter's text as an error quotes it: control bytes, the zero byte among
// them, as \xNN, so that the message shows where they are rather than ending
// or garbling there.
std::string shownFilterText(const std::string& text) {
    std::string shown;
    for (char byte : text) {
        auto value = static_cast<unsigned char>(byte);
        if (value >= 0x20 && value != 0x7F) {
            shown += byte;
            continue;
        }
        constexpr const char* digits = "0123456789ABCDEF";
        shown += {'\\', 'x', digits[value >> 4], digits[value & 0xF]};
    }
    return shown;
}

// The program's filters in the same form; the patterns of one entry are
// joined by ";", as the system takes several. The system reads an empty
// description as the end of the list, dropping that entry and every one
// after it, so an entry without one is described by its patterns.
std::wstring filterList(const std::vector<FileFilter>& filters) {
    std::wstring list;
    for (const auto& filter : filters) {
        if (filter.patterns.empty())
            raiseError("The file filter '" + shownFilterText(filter.description) + "' has no pattern.");
        if (filter.description.find('\0') != std::string::npos)
            raiseError("A file filter's description contains a zero byte.");
        std::wstring patterns;
        std::string named;
        for (const auto& pattern : filter.patterns) {
            if (pattern.empty() || pattern.find_first_of(std::string(";\0", 2)) != std::string::npos)
                raiseError("The file pattern '" + shownFilterText(pattern) +
                           "' is empty or holds a ';' or a zero byte.");
            if (!patterns.empty()) {
                patterns += L';';
                named += ", ";
            }
            patterns += pUtf8ToUtf16(pattern);
            named += pattern;
        }
        list += pUtf8ToUtf16(filter.description.empty() ? named : filter.description);
        list += L'\0';
        list += patterns;
        list += L'\0';
    }
    list += L'\0';
    return list;
}

// The proposed name with its zero unit, in at least 500 units. A longer name
// grows the buffer rather than being cut or overrunning it; nMaxFile is set
// to the buffer's real size.
std::wstring saveBuffer(const std::string& defaultName) {
    std::wstring buffer = pUtf8ToUtf16(defaultName);
    buffer.resize(std::max(saveBufferUnits, buffer.size() + 1), L'\0');
    return buffer;
}

// The folder dialog's item identifier list comes from the shell's task allocator.
struct ItemIdListRelease {
    void operator()(std::remove_pointer_t<PIDLIST_ABSOLUTE>* list) const { sys::CoTaskMemFree(list); }
};

// The folder a file or folder dialog opens in. The file dialogs take a path
// of fewer than MAX_PATH units there; a longer one ends the process inside
// the system dialog, so it is refused before. The folder dialog's start
// folder is held to the same limit, so that one folder serves all three.
std::wstring startDirectory(const std::string& directory) {
    std::wstring path = pUtf8PathToUtf16(directory);
    if (path.size() >= MAX_PATH)
        raiseError("The directory '" + pQuotedPath(directory) + "' is longer than the dialog accepts (" +
                   std::to_string(MAX_PATH - 1) + " characters).");
    return path;
}

// The window a dialog belongs to: the record's, else the program's window
// holding the focus, else none. The system keeps the dialog in front of it
// and disables it while the dialog is open, so that nothing in it (a
// shortcut opening a second dialog) runs meanwhile.
HWND ownerWindow(const std::shared_ptr<Window>& owner) {
    if (owner) {
        HWND handle = pHandleOf(*owner);
        if (!handle) raiseError("The dialog's owner window has been disposed.");
        return handle;
    }
    for (HWND handle = sys::GetFocus(); handle; handle = sys::GetParent(handle))
        for (const auto& window : windowList)
            if (pHandleOf(*window) == handle) return handle;
    return nullptr;
}

// The shell's dialogs need COM in a single-threaded apartment on their
// thread: the folder dialog of the new style, and the shell extensions the
// open and save dialogs load (previews, cloud folders, the file list's
// context menu). A thread without COM gets it for the dialog's time; one
// that has it (in any mode) keeps it as it is.
class ComForTheDialog {
public:
    ComForTheDialog() {
        HRESULT result = sys::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        // S_FALSE: already in this apartment, counted once more all the same.
        // RPC_E_CHANGED_MODE: another mode, left alone and not counted.
        fInitialized = SUCCEEDED(result);
    }
    ComForTheDialog(const ComForTheDialog&) = delete;
    ComForTheDialog& operator=(const ComForTheDialog&) = delete;
    ~ComForTheDialog() {
        if (fInitialized) sys::CoUninitialize();
    }

private:
    bool fInitialized = false;
};

}  // namespace

void run(OpenFileDialog& dialog) {
    // Nothing chosen until the dialog says otherwise.
    dialog.files.clear();
    // The request: without filters every file is listed.
    std::wstring filters = dialog.filters.empty() ? std::wstring() : filterList(dialog.filters);
    std::wstring title = pUtf8ToUtf16(dialog.title);
    std::wstring directory = startDirectory(dialog.directory);
    std::wstring buffer(dialog.multiple ? openManyBufferUnits : openBufferUnits, L'\0');
    OPENFILENAMEW request{};
    request.lStructSize = openFileNameSize;
    request.hwndOwner = ownerWindow(dialog.owner);
    request.lpstrTitle = title.c_str();
    request.lpstrInitialDir = directory.c_str();
    request.lpstrFile = buffer.data();
    request.nMaxFile = static_cast<DWORD>(buffer.size());
    request.Flags = dialog.multiple ? OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST : OFN_FILEMUSTEXIST;
    if (!filters.empty()) request.lpstrFilter = filters.c_str();
    // COM for the shell extensions the dialog loads, for its time.
    ComForTheDialog com;
    // The dialog's modal loop dispatches the program's messages too; an
    // error their handlers raise meanwhile surfaces here.
    PCallErrors errors;
    BOOL chosen = sys::GetOpenFileNameW(&request);
    errors.rethrow();
    // The chosen files, or the reason there are none.
    if (chosen) dialog.files = pSplitFileList(buffer);
    else checkCancelled();
}

void run(SaveFileDialog& dialog) {
    // Nothing chosen until the dialog says otherwise.
    dialog.file.clear();
    // The request: title, starting directory and options.
    std::wstring title = pUtf8ToUtf16(dialog.title);
    std::wstring directory = startDirectory(dialog.directory);
    OPENFILENAMEW request{};
    request.lStructSize = openFileNameSize;
    request.hwndOwner = ownerWindow(dialog.owner);
    request.lpstrTitle = title.c_str();
    request.lpstrInitialDir = directory.c_str();
    request.Flags = OFN_OVERWRITEPROMPT;
    // The filters; index 0 preselects the first entry. The extension makes
    // a pattern of the list and is appended to a name as it stands: a zero
    // byte would end the system's list there and a ';' add a pattern.
    if (dialog.defaultExtension.find_first_of(std::string(";\0", 2)) != std::string::npos)
        raiseError("The default extension '" + shownFilterText(dialog.defaultExtension) +
                   "' holds a ';' or a zero byte.");
    std::wstring extension = pUtf8ToUtf16(dialog.defaultExtension);
    std::wstring filters;
    if (!dialog.filters.empty())
        filters = filterList(dialog.filters);
    else if (!extension.empty())
        filters = filterList(extension);
    if (!extension.empty()) request.lpstrDefExt = extension.c_str();
    if (!filters.empty()) request.lpstrFilter = filters.c_str();
    // The suggested name fills the buffer the chosen path comes back in.
    std::wstring buffer = saveBuffer(dialog.defaultName);
    request.lpstrFile = buffer.data();
    request.nMaxFile = static_cast<DWORD>(buffer.size());
    // COM for the shell extensions the dialog loads, for its time.
    ComForTheDialog com;
    // The dialog's modal loop dispatches the program's messages too; an
    // error their handlers raise meanwhile surfaces here. Then the chosen
    // file, or the reason there is none.
    PCallErrors errors;
    BOOL chosen = sys::GetSaveFileNameW(&request);
    errors.rethrow();
    if (chosen) dialog.file = pUtf16ToUtf8(buffer, true);
    else checkCancelled();
}

void run(ColorDialog& dialog) {
    dialog.chosen.reset();
    // The custom colours the user keeps, for the program's run: white until
    // set, as the system's own dialog starts them.
    static std::array<COLORREF, 16> customColors = [] {
        std::array<COLORREF, 16> white;
        white.fill(RGB(255, 255, 255));
        return white;
    }();
    CHOOSECOLORW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = ownerWindow(dialog.owner);
    request.rgbResult = pColorToRGB32(dialog.initial);
    request.lpCustColors = customColors.data();
    request.Flags = CC_RGBINIT | CC_ANYCOLOR;
    PCallErrors errors;
    BOOL chosen = sys::ChooseColorW(&request);
    errors.rethrow();
    COLORREF result = request.rgbResult;
    if (chosen)
        dialog.chosen = rgb(GetRValue(result), GetGValue(result), GetBValue(result), 255);
    else
        checkCancelled();
}

namespace {

// The measures of a font as a LOGFONT describes it: a positive height is a
// line's (the toolkit's size), a negative one an em (the dialog's points).
TEXTMETRICW metricsOf(const LOGFONTW& font) {
    HFONT made = sys::CreateFontW(font.lfHeight, 0, 0, 0, font.lfWeight, font.lfItalic, 0, 0, DEFAULT_CHARSET, 0, 0,
                                  0, 0, font.lfFaceName);
    if (!made) raiseError("The system refused the font.");
    HDC screen = sys::GetDC(nullptr);
    HGDIOBJ previous = sys::SelectObject(screen, made);
    TEXTMETRICW metrics{};
    sys::GetTextMetricsW(screen, &metrics);
    sys::SelectObject(screen, previous);
    sys::ReleaseDC(nullptr, screen);
    sys::DeleteObject(made);
    return metrics;
}

}  // namespace

void run(FontDialog& dialog) {
    dialog.chosen.reset();
    checkFontSize(dialog.initial.size);
    std::wstring family = pUtf8ToUtf16(dialog.initial.family);
    if (family.size() >= LF_FACESIZE) raiseError("The font family name '" + dialog.initial.family + "' is too long.");
    LOGFONTW font{};
    font.lfWeight = dialog.initial.bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::copy(family.begin(), family.end(), font.lfFaceName);
    // Wine's dialog reads a positive height as an em too (a 40-pixel line
    // came back as 48); an em, a negative height, is what the dialog
    // documents and what it gives back. So the line's height goes in as the
    // em of the font that has that line.
    font.lfHeight = static_cast<LONG>(std::lround(dialog.initial.size));
    TEXTMETRICW line = metricsOf(font);
    font.lfHeight = -(line.tmHeight - line.tmInternalLeading);
    CHOOSEFONTW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = ownerWindow(dialog.owner);
    request.lpLogFont = &font;
    // Fonts for vertical text ("@" names) are no choice for a control.
    request.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_NOVERTFONTS;
    PCallErrors errors;
    BOOL chosen = sys::ChooseFontW(&request);
    errors.rethrow();
    if (!chosen) {
        checkCancelled();
        return;
    }
    // The dialog gives the size as an em (a negative height, from the
    // points chosen); the toolkit's size is the line's height.
    dialog.chosen = FontChoice{pUtf16ToUtf8(font.lfFaceName, true), static_cast<double>(metricsOf(font).tmHeight),
                               font.lfWeight >= FW_SEMIBOLD};
}

namespace {

// The folder dialog's callback: once the dialog is made, it selects the
// folder the program starts in (the path its lParam carries), opening the
// tree down to it. A folder that does not exist is not selected; the dialog
// opens all the same. Nothing here can raise.
int CALLBACK startInFolder(HWND dialog, UINT message, LPARAM, LPARAM path) {
    if (message == BFFM_INITIALIZED) sys::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, path);
    return 0;
}

}  // namespace

void run(SelectDirectoryDialog& dialog) {
    // Nothing chosen until the dialog says otherwise.
    dialog.selectedDirectory.clear();
    // The request: the desktop as root, the folder to start in, if any.
    std::wstring title = pUtf8ToUtf16(dialog.title);
    std::wstring start = startDirectory(dialog.startDirectory);
    BROWSEINFOW request{};
    request.hwndOwner = ownerWindow(dialog.owner);
    request.lpszTitle = title.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    if (!start.empty()) {
        request.lpfn = startInFolder;
        request.lParam = reinterpret_cast<LPARAM>(start.c_str());
    }
    // The folder chosen; null is a cancel, and failures look the same.
    ComForTheDialog com;
    PCallErrors errors;
    std::unique_ptr<std::remove_pointer_t<PIDLIST_ABSOLUTE>, ItemIdListRelease> folder(
        sys::SHBrowseForFolderW(&request));
    errors.rethrow();
    if (!folder) return;
    // Its path: the system writes at most its maximum path length; a failure leaves
    // the buffer empty.
    std::wstring buffer(folderBufferUnits, L'\0');
    sys::SHGetPathFromIDListW(folder.get(), buffer.data());
    dialog.selectedDirectory = pUtf16ToUtf8(buffer, true);
}

}  // namespace orvo
