// A file browser: a tree of folders on the left, each folder's subfolders
// read when the user first opens it, and a table of the selected folder's
// files on the right (name, size, time of the last change), sorted by a
// click on a column's title; a status line below says what is shown. It
// opens on the folder the program is in.
#include <orvo.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace orvo;

// One row of the file table. Its columns show the name, the size and the modified text in that
// order, and size stays in bytes so that sorting compares numbers, not the rounded text.
struct FileEntry {
    std::string name;
    int64_t size = 0;
    std::string modified;  // "2026-12-18 10:50", which sorts as time does
};

// Asks for the length first, then converts into a string of just that size. The source length is
// passed explicitly, so no terminator is counted. Empty text returns early because the system call
// rejects a length of zero.
std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string converted(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), converted.data(), length, nullptr, nullptr);
    return converted;
}

std::wstring utf16(const std::string& text) {
    if (text.empty()) return {};
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring converted(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), converted.data(), length);
    return converted;
}

std::string timeText(const FILETIME& written) {
    FILETIME local{};
    SYSTEMTIME time{};
    // A time that cannot be converted gives an empty text, which sorts ahead of every date.
    if (!FileTimeToLocalFileTime(&written, &local) || !FileTimeToSystemTime(&local, &time)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", time.wYear, time.wMonth, time.wDay, time.wHour,
                  time.wMinute);
    return text;
}

// What a folder holds, in the order the system lists it; "." and ".." left
// out. A folder that cannot be read holds nothing.
void readFolder(const std::string& folder, std::vector<std::string>* subfolders, std::vector<FileEntry>* files) {
    // A null list means the caller does not want that kind of entry: the tree asks for subfolders
    // alone, the table for files alone.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(utf16(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = utf8(found.cFileName);
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (subfolders) subfolders->push_back(name);
        } else if (files) {
            // The system splits the size into two 32-bit halves. The high half is widened before
            // the shift, or its bits would be lost: high 1 and low 5 give 4294967301.
            int64_t size = (int64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
            files->push_back({name, size, timeText(found.ftLastWriteTime)});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Rounds up to whole units, so a file that is not empty never shows as 0: 1536 bytes give (1536 +
// 1023) / 1024 = 2 KB.
std::string sizeText(int64_t size) {
    if (size < 1024) return std::to_string(size) + " B";
    if (size < 1024 * 1024) return std::to_string((size + 1023) / 1024) + " KB";
    return std::to_string((size + 1024 * 1024 - 1) / (1024 * 1024)) + " MB";
}

// Ties the tree, the table and the status line together. Expanding a node reads its subfolders,
// and selecting one refills files_, from which the table draws its cells; a column click only
// reorders files_. build() must come first, since it creates the controls the other methods use.
class Browser {
public:
    void build();

private:
    // The folder a node stands for: the drive's root at the top, then each
    // node's name below its parent's.
    std::string pathOf(const std::shared_ptr<TreeNode>& node) {
        auto parent = node->parent();
        // The root's text is a drive such as "C:\". Dropping its backslash lets each level add its
        // own, so "Windows" below it gives "C:\Windows".
        if (!parent) return node->text().substr(0, 2);  // "C:"
        return pathOf(parent) + "\\" + node->text();
    }

    // The node's subfolders become its children, once.
    void fillChildren(const std::shared_ptr<TreeNode>& node) {
        // openAt may have filled the node before the user expands it; without this check its
        // subfolders would appear twice.
        if (node->childCount() > 0) return;
        std::vector<std::string> names;
        readFolder(pathOf(node), &names, nullptr);
        std::ranges::sort(names);
        // Each child is only marked as expandable; its own subfolders are read when it is expanded
        // or openAt passes through it.
        for (const auto& name : names) node->addChild(name)->childrenOnDemand(true);
    }

    // Accepts null for no selection, which empties the table. files_ is refilled and sorted before
    // the row count changes, because the table's rows are indexes into it.
    void showFiles(const std::shared_ptr<TreeNode>& node) {
        files_.clear();
        std::string folder = node ? pathOf(node) : "";
        if (node) readFolder(folder, nullptr, &files_);
        sortFiles();
        table_->selectedRow(-1);
        table_->rowCount(int64_t(files_.size()));
        if (!files_.empty()) table_->rowsChanged(0, table_->rowCount() - 1);
        status_->text(node ? std::to_string(files_.size()) + " files in " + folder + "\\" : "No folder selected");
    }

    void sortFiles() {
        auto before = [this](const FileEntry& a, const FileEntry& b) {
            // Equal sizes or times fall through to the name, so the order does not depend on how
            // the system listed the files.
            if (sortColumn_ == 1 && a.size != b.size) return a.size < b.size;
            if (sortColumn_ == 2 && a.modified != b.modified) return a.modified < b.modified;
            return a.name < b.name;
        };
        std::ranges::stable_sort(files_, [&](const FileEntry& a, const FileEntry& b) {
            // Descending swaps the arguments. Negating the result instead would put equal entries
            // before each other, which a sort does not allow.
            return descending_ ? before(b, a) : before(a, b);
        });
    }

    // Opens the tree down to the folder and selects it.
    void openAt(const std::string& folder) {
        std::shared_ptr<TreeNode> node;
        size_t start = 0;
        while (start < folder.size()) {
            // The last part has no backslash after it, so the end is clamped to the text's length.
            // "C:\Tools\bin" yields "C:", "Tools" and "bin".
            size_t end = std::min(folder.find('\\', start), folder.size());
            std::string part = folder.substr(start, end - start);
            start = end + 1;
            if (part.empty()) continue;
            std::shared_ptr<TreeNode> next;
            if (!node) {
                // Only two characters are compared, since the part is "C:" while the node's text
                // is "C:\".
                for (int64_t i = 0; i < tree_->nodeCount() && !next; ++i)
                    if (_strnicmp(tree_->node(i)->text().c_str(), part.c_str(), 2) == 0) next = tree_->node(i);
            } else {
                // Children are normally read on expansion, so they must be loaded here before the
                // next part can be looked up among them.
                fillChildren(node);
                node->childrenOnDemand(false);
                for (int64_t i = 0; i < node->childCount() && !next; ++i)
                    if (_stricmp(node->child(i)->text().c_str(), part.c_str()) == 0) next = node->child(i);
            }
            // A part that is not found ends the walk, and the deepest folder reached is selected
            // instead.
            if (!next) break;
            node = next;
        }
        if (!node) return;
        tree_->selectedNode(node);
        showFiles(node);
    }

    std::shared_ptr<TreeView> tree_;
    std::shared_ptr<TableView> table_;
    std::shared_ptr<Label> status_;
    std::vector<FileEntry> files_;
    int64_t sortColumn_ = 0;
    bool descending_ = false;
};

void Browser::build() {
    auto window = newWindow("File browser example");
    window->width(scaleToDpi(int64_t{720}));
    window->height(scaleToDpi(int64_t{480}));

    auto column = newLayoutContainer(Layout_Vertical);
    column->widthMode(WidthMode_Fill);
    column->heightMode(HeightMode_Fill);
    column->padding(scaleToDpi(int64_t{8}));
    column->spacing(scaleToDpi(int64_t{6}));

    auto panes = newLayoutContainer(Layout_Horizontal);
    panes->widthMode(WidthMode_Fill);
    panes->heightMode(HeightMode_Fill);
    panes->spacing(scaleToDpi(int64_t{6}));

    tree_ = newTreeView();
    tree_->widthMode(WidthMode_Static);
    tree_->width(scaleToDpi(int64_t{220}));
    tree_->heightMode(HeightMode_Fill);
    wchar_t drives[256] = {};
    GetLogicalDriveStringsW(255, drives);
    // The drives come as one block of zero-terminated strings closed by an empty one. For "C:\"
    // the step is 3 + 1 characters.
    for (const wchar_t* drive = drives; *drive; drive += wcslen(drive) + 1)
        tree_->addNode(utf8(drive))->childrenOnDemand(true);
    panes->add(tree_);

    table_ = newTableView();
    table_->widthMode(WidthMode_Fill);
    table_->heightMode(HeightMode_Fill);
    table_->addColumn("Name", scaleToDpi(int64_t{200}));
    table_->addColumn("Size", scaleToDpi(int64_t{80}));
    table_->addColumn("Modified", scaleToDpi(int64_t{130}));
    table_->columnAlign(1, TextAlign_Right);
    // Matches the initial sortColumn_ and descending_; change them together.
    table_->columnSortOrder(0, SortOrder_Ascending);
    table_->cellTextSource([this](int64_t row, int64_t column) {
        const FileEntry& file = files_[size_t(row)];
        return column == 0 ? file.name : column == 1 ? sizeText(file.size) : file.modified;
    });
    panes->add(table_);
    column->add(panes);

    status_ = newLabel("");
    status_->widthMode(WidthMode_Fill);
    column->add(status_);

    tree_->onExpand([this](TreeNodeEvent& event) { fillChildren(event.node); });
    tree_->onSelectionChange([this](SelectionChangeEvent&) { showFiles(tree_->selectedNode()); });
    // A click on a title sorts by that column; a second click reverses it.
    table_->onColumnClick([this](ColumnEvent& event) {
        // Must run before sortColumn_ is overwritten. From the start, clicking Size gives
        // ascending, Size again descending, a third time ascending, and then Name ascending.
        descending_ = event.column == sortColumn_ && !descending_;
        sortColumn_ = event.column;
        sortFiles();
        for (int64_t index = 0; index < table_->columnCount(); ++index)
            table_->columnSortOrder(index, index != event.column ? SortOrder_None
                                           : descending_         ? SortOrder_Descending
                                                                 : SortOrder_Ascending);
        if (table_->rowCount() > 0) table_->rowsChanged(0, table_->rowCount() - 1);
    });

    window->add(column);
    window->show();
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::string path = utf8(program);
    // Cuts off the program's file name: "C:\Tools\app.exe" becomes "C:\Tools".
    openAt(path.substr(0, path.find_last_of('\\')));
    tree_->focus();
}

}  // namespace

int main() {
    // Returns when the window is closed.
    return orvo::runApplication([] {
        // Static because the handlers keep a pointer to the browser and run long after this
        // function has returned.
        static Browser browser;
        browser.build();
    });
}
