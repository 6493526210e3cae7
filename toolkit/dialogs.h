// The system's modal file and folder dialogs as plain records: fill the
// inputs, call run, read the result. An empty result means the user
// cancelled. A dialog belongs to its owner window (when none is given, the
// program's window holding the keyboard focus, if any), which stays behind
// it and takes no input until it closes; run returns when it is closed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "types.h"

namespace orvo {

class Window;

enum MessageBoxButtons {
    MessageBoxButtons_Ok,
    MessageBoxButtons_OkCancel,
    MessageBoxButtons_YesNo,
    MessageBoxButtons_YesNoCancel,
};

enum MessageBoxIcon {
    MessageBoxIcon_None,
    MessageBoxIcon_Information,
    MessageBoxIcon_Warning,
    MessageBoxIcon_Error,
    MessageBoxIcon_Question,
};

enum MessageBoxResult {
    MessageBoxResult_Ok,
    MessageBoxResult_Cancel,
    MessageBoxResult_Yes,
    MessageBoxResult_No,
};

// A modal message box owned by window (null: no owner) with the buttons and
// the icon; returns the button pressed. Escape and the close button answer
// Cancel where the box has it, and OK in a box with OK alone; a Yes/No box
// waits for Yes or No. Raises for a value outside the enumerations.
MessageBoxResult messageBox(const std::shared_ptr<Window>& window, const std::string& message,
                            const std::string& title, MessageBoxButtons buttons = MessageBoxButtons_Ok,
                            MessageBoxIcon icon = MessageBoxIcon_None);

// One entry of a file dialog's list of file types: what the user reads
// ("Tab-separated values (*.tsv)") and the patterns of the files it lists
// ("*.tsv", or several: "*.txt", "*.log"). An empty description lists the
// entry under its patterns ("*.txt, *.log").
struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
};

// Choosing one or several existing files.
struct OpenFileDialog {
    std::string title;
    std::string directory;  // folder shown first
    bool multiple = false;
    std::vector<std::string> files;  // full paths, in the order the system lists them
    std::shared_ptr<Window> owner = nullptr;
    // The file types offered, the first chosen at first; none lists every
    // file.
    std::vector<FileFilter> filters;
};

// Choosing a file name to save to; the system asks before replacing a file.
struct SaveFileDialog {
    std::string title;
    std::string directory;
    // Without the dot: appended to a typed name that has none, and the first
    // file-type filter (followed by "All files").
    std::string defaultExtension;
    std::string defaultName;  // proposed in the name field
    std::string file;         // full path
    std::shared_ptr<Window> owner = nullptr;
    // The file types offered, the first chosen at first, in place of the
    // default extension's and "All files".
    std::vector<FileFilter> filters;
};

// Choosing a file-system folder.
struct SelectDirectoryDialog {
    std::string title;           // instruction shown above the folder tree
    // The folder selected first, its branch of the tree opened; empty: the
    // dialog's own choice. A folder that does not exist is not selected.
    std::string startDirectory;
    std::string selectedDirectory;
    std::shared_ptr<Window> owner = nullptr;
};

// Choosing a colour in the system's colour dialog. The colours the user
// keeps in its custom boxes stay there for the program's run.
struct ColorDialog {
    Color initial = rgb(0, 0, 0);  // selected first; its alpha is not shown
    std::optional<Color> chosen;   // opaque; empty when cancelled
    std::shared_ptr<Window> owner = nullptr;
};

// A font as the toolkit's controls and canvases take it: a family, a size
// in pixels (the height of a line, as fontSize), bold or not.
struct FontChoice {
    std::string family;
    double size = 15;
    bool bold = false;

    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// Choosing a font in the system's font dialog, which shows the size in
// points; the choice comes back as the toolkit's size.
struct FontDialog {
    FontChoice initial{"Arial", 15, false};
    std::optional<FontChoice> chosen;  // empty when cancelled
    std::shared_ptr<Window> owner = nullptr;
};

// Each clears the result field first, so a record can be run again. An
// owner that was disposed raises before the dialog opens. A failure other
// than a cancel raises "CommDlg Error Code: <code>" for the
// file dialogs; the folder dialog reports none (it looks like a cancel).
// The open, save and folder dialogs run with COM on the calling thread: a
// thread without it gets a single-threaded apartment for the dialog's time;
// a thread's own COM, in either mode, stays as it is.
void run(OpenFileDialog& dialog);
void run(SaveFileDialog& dialog);
void run(ColorDialog& dialog);
void run(FontDialog& dialog);
void run(SelectDirectoryDialog& dialog);

}  // namespace orvo
