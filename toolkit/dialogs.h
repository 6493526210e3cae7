// The system's modal file and folder dialogs as plain records: fill the
// inputs, call run, read the result. An empty result means the user
// cancelled. The dialogs have no owner: the program's windows stay enabled
// while one is shown, and run returns when it is closed.
#pragma once

#include <string>
#include <vector>

namespace orvo {

// Choosing one or several existing files.
struct OpenFileDialog {
    std::string title;
    std::string directory;  // folder shown first
    bool multiple = false;
    std::vector<std::string> files;  // full paths, in the order the system lists them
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
};

// Choosing a file-system folder.
struct SelectDirectoryDialog {
    std::string title;           // instruction shown above the folder tree
    std::string startDirectory;  // not used on Windows
    std::string selectedDirectory;
};

// Each clears the result field first, so a record can be run again. A
// failure other than a cancel raises "CommDlg Error Code: <code>" for the
// file dialogs; the folder dialog reports none (it looks like a cancel).
void run(OpenFileDialog& dialog);
void run(SaveFileDialog& dialog);
void run(SelectDirectoryDialog& dialog);

}  // namespace orvo
