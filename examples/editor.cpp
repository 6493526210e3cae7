// A text editor: files open in tabs, each a text area; a menu and a tool bar
// (new, open, save, cut, copy, paste, font) with drawn images and hints; a
// status bar with the file's path and the caret's line and column; the font
// chosen in the system's font dialog for every tab. Ctrl+Tab turns the
// tabs; Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+W work from anywhere.
#include <orvo.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvo;

// Where a tool bar image is drawn: on a grid of 16 by 16 cells scaled to
// the image's side, so the picture fills it at any DPI (24 pixels at 144).
struct IconGrid {
    // Only borrowed: what image->canvas() returns in icon() lives until the end of that statement,
    // which covers the draw call, so a drawing function must not keep the grid.
    Canvas& canvas;
    // Pixels per cell, which may be a fraction: 1.5 for a 24 pixel side. Places and lengths are
    // rounded separately, so g(3) + g(3) is 5 + 5 = 10 there while g(6) is 9; shapes that must
    // meet are better overlapped than laid edge to edge.
    double unit;
    // A place or a length of n cells, in pixels.
    int64_t operator()(double n) const { return std::llround(n * unit); }
};

// A tool bar image, drawn at the bar's size: 16 pixels at 96 DPI.
std::shared_ptr<Image> icon(const std::function<void(const IconGrid&)>& draw) {
    int64_t side = scaleToDpi(int64_t{16});
    auto image = newImage();
    image->resize(side, side);
    draw(IconGrid{*image->canvas(), static_cast<double>(side) / 16});
    return image;
}

// The outline goes on after the fill, which would otherwise cover the inner part of the line. The
// line is one cell wide.
void page(const IconGrid& g, double x, double y, double width, double height) {
    g.canvas.areaColor(rgb(255, 255, 255));
    g.canvas.drawRectArea(g(x), g(y), g(width), g(height));
    g.canvas.lineColor(rgb(90, 90, 90));
    g.canvas.lineWidth(g.unit);
    g.canvas.drawRectOutline(g(x), g(y), g(width), g(height));
}

std::shared_ptr<Image> newIcon() { return icon([](const IconGrid& g) { page(g, 3, 1, 10, 14); }); }

std::shared_ptr<Image> openIcon() {
    return icon([](const IconGrid& g) {
        g.canvas.areaColor(rgb(230, 180, 40));
        g.canvas.drawRectArea(g(1), g(3), g(6), g(3));
        // Starts at row 5 although the tab above reaches row 6, so rounding cannot open a gap
        // between them.
        g.canvas.drawRectArea(g(1), g(5), g(14), g(9));
    });
}

std::shared_ptr<Image> saveIcon() {
    return icon([](const IconGrid& g) {
        g.canvas.areaColor(rgb(40, 80, 170));
        g.canvas.drawRectArea(g(1), g(1), g(14), g(14));
        // The white label and shutter lie on top of the blue square, so they have to be drawn
        // after it.
        g.canvas.areaColor(rgb(255, 255, 255));
        g.canvas.drawRectArea(g(4), g(1), g(8), g(5));
        g.canvas.drawRectArea(g(3), g(9), g(10), g(6));
    });
}

std::shared_ptr<Image> cutIcon() {
    return icon([](const IconGrid& g) {
        g.canvas.lineColor(rgb(40, 40, 40));
        g.canvas.lineWidth(g.unit);
        // The two blades cross at cell (8, 7) and end above the two rings, which are the handles.
        g.canvas.drawLine(g(4), g(1), g(10), g(10));
        g.canvas.drawLine(g(12), g(1), g(6), g(10));
        g.canvas.drawEllipseOutline(g(2), g(10), g(5), g(5));
        g.canvas.drawEllipseOutline(g(9), g(10), g(5), g(5));
    });
}

std::shared_ptr<Image> copyIcon() {
    return icon([](const IconGrid& g) {
        page(g, 1, 1, 9, 11);
        // Drawn second so that it hides the corner of the first page where they overlap, columns 6
        // to 10 and rows 4 to 12.
        page(g, 6, 4, 9, 11);
    });
}

std::shared_ptr<Image> pasteIcon() {
    return icon([](const IconGrid& g) {
        g.canvas.areaColor(rgb(150, 100, 50));
        g.canvas.drawRectArea(g(2), g(2), g(11), g(13));
        page(g, 6, 5, 9, 10);
    });
}

std::shared_ptr<Image> fontIcon() {
    return icon([](const IconGrid& g) {
        g.canvas.textColor(rgb(20, 20, 20));
        g.canvas.fontFamily("Times New Roman");
        // Sixteen cells make the letter's size equal to the image's side, whatever the DPI.
        g.canvas.fontSize(16 * g.unit);
        g.canvas.fontBold(true);
        g.canvas.drawTextCentered("A", 0, 0, g(16), g(16));
    });
}

// A file read or written whole; the path is UTF-8.
std::filesystem::path pathOf(const std::string& utf8) {
    // The char8_t string tells std::filesystem that the bytes are UTF-8. A plain std::string would
    // be read in the system's narrow encoding, which breaks names outside ASCII on Windows.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Binary mode keeps line ends as they are in the file. When the file does not open, text is left
// unchanged.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(pathOf(path), std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(pathOf(path), std::ios::binary);
    out << text;
    // Flushing first brings out a failure that buffered output would still hide. A file that did
    // not open also ends here as false, since its stream has already failed.
    return static_cast<bool>(out.flush());
}

// The caret's line and column, from 1, in a text whose positions count
// UTF-16 units (as a text area's caret does).
std::string lineAndColumn(const std::string& text, int64_t caret) {
    int64_t line = 1, column = 1, units = 0;
    for (size_t i = 0; i < text.size() && units < caret;) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The first byte tells how many bytes the character takes. This needs i to stand on a
        // first byte, which adding the whole length keeps true for well-formed UTF-8.
        size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // A four-byte character lies beyond U+FFFF and takes a surrogate pair, two units, in
        // UTF-16. The column below counts in the same units.
        units += length == 4 ? 2 : 1;
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if (text[i] != '\r') {
            column += length == 4 ? 2 : 1;
        }
        i += length;
    }
    return "Ln " + std::to_string(line) + ", Col " + std::to_string(column);
}

// The editor's state: the window's parts and each tab's file. The window
// holds the handlers, which hold this weakly, so nothing keeps itself alive.
struct Editor : std::enable_shared_from_this<Editor> {
    std::shared_ptr<Window> window;
    std::shared_ptr<TabView> tabs;
    std::shared_ptr<StatusBar> status;
    // Entry i belongs to page i of tabs, so whatever adds, removes or moves a page must do the
    // same here.
    std::vector<std::string> paths;  // per tab; "" for a file not saved yet
    FontChoice font;  // set once the DPI is known
    // Counts up and is not lowered when a tab closes, so a title number is not used twice in one
    // run.
    int untitled = 0;
    // The handles addPart returned, which showStatus needs; buildEditor sets them before it adds
    // the first tab.
    int64_t pathPart = 0, caretPart = 0;

    // Null when no tab is selected. The cast holds because addTab is the one place that adds
    // pages, and it adds text areas; another kind of page would break it here and in chooseFont.
    std::shared_ptr<TextArea> shownArea() {
        int64_t index = tabs->selectedIndex();
        return index < 0 ? nullptr : std::static_pointer_cast<TextArea>(tabs->page(index));
    }

    void showStatus() {
        auto area = shownArea();
        int64_t index = tabs->selectedIndex();
        // The negative index is tested first, so paths is not read when there is no tab.
        status->partText(pathPart, index < 0 ? "" : paths[index].empty() ? "Not saved yet" : paths[index]);
        status->partText(caretPart, area ? lineAndColumn(area->text(), area->cursorPos()) : "");
    }

    void applyFont(TextArea& area) {
        area.fontFamily(font.family);
        area.fontSize(font.size);
        area.fontBold(font.bold);
    }

    void addTab(const std::string& title, const std::string& path, const std::string& text) {
        auto area = newTextArea(text);
        applyFont(*area);
        // weak_from_this works only while a shared_ptr owns the editor, as the one in main does;
        // otherwise the handlers would find nothing to lock.
        std::weak_ptr<Editor> self = weak_from_this();
        auto follow = [self] {
            if (auto editor = self.lock()) editor->showStatus();
        };
        // The caret can move without the text changing, by arrow keys or a click, so the text
        // event alone would leave the position stale.
        area->onKeyUp([follow](KeyboardEvent&) { follow(); });
        area->onMouseButtonUp([follow](MouseEvent&) { follow(); });
        area->onTextChange([follow](TextChangeEvent&) { follow(); });
        // Comes before addPage and the selection: a page change they set off runs showStatus,
        // which reads the path at the new index.
        paths.push_back(path);
        tabs->addPage(title, area);
        tabs->selectedIndex(tabs->pageCount() - 1);
        area->focus();
        showStatus();
    }

    void newFile() { addTab("Untitled " + std::to_string(++untitled), "", ""); }

    void openFile() {
        OpenFileDialog dialog;
        dialog.title = "Open";
        dialog.owner = window;
        run(dialog);
        // Each chosen file gets its own tab, and one that cannot be read is reported without
        // stopping the rest. A cancelled dialog leaves the list empty, so nothing happens.
        for (const auto& path : dialog.files) {
            std::string text;
            if (!readFile(path, text)) {
                alert(window, "Cannot read " + path + ".", "Editor example");
                continue;
            }
            addTab(pathOf(path).filename().string(), path, text);
        }
    }

    void saveFile() {
        int64_t index = tabs->selectedIndex();
        if (index < 0) return;
        // Works on a copy, and the tab's entry changes only once the write has succeeded. After a
        // cancelled dialog or a failed write an unsaved tab is still unsaved, and the next save
        // asks for a name again.
        std::string path = paths[index];
        if (path.empty()) {
            SaveFileDialog dialog;
            dialog.title = "Save as";
            dialog.defaultExtension = "txt";
            dialog.owner = window;
            run(dialog);
            if (dialog.file.empty()) return;
            path = dialog.file;
        }
        if (!writeFile(path, shownArea()->text())) {
            alert(window, "Cannot write " + path + ".", "Editor example");
            return;
        }
        paths[index] = path;
        tabs->pageTitle(index, pathOf(path).filename().string());
        showStatus();
    }

    void closeTab() {
        int64_t index = tabs->selectedIndex();
        if (index < 0) return;
        // Path and page go at the same index, to keep the two lists in step. When no tab is left
        // selected, shownArea gives null and showStatus blanks both parts.
        paths.erase(paths.begin() + index);
        tabs->removePage(index);
        if (auto area = shownArea()) area->focus();
        showStatus();
    }

    void cut() {
        if (auto area = shownArea()) {
            // The clipboard is filled first, because the next line replaces the selection with
            // nothing.
            clipboardText(area->selectedText());
            area->selectedText("");
        }
    }

    void copy() {
        if (auto area = shownArea()) clipboardText(area->selectedText());
    }

    void paste() {
        if (auto area = shownArea(); area && clipboardHasText()) area->selectedText(clipboardText());
    }

    void chooseFont() {
        FontDialog dialog{font, std::nullopt, window};
        run(dialog);
        if (!dialog.chosen) return;
        // Kept as well as applied, so tabs opened later get it through applyFont, and the dialog
        // starts from it next time.
        font = *dialog.chosen;
        for (int64_t i = 0; i < tabs->pageCount(); ++i) applyFont(static_cast<TextArea&>(*tabs->page(i)));
    }
};

// Runs a command of the editor, if it is still there.
template <class Event>
std::function<void(Event&)> command(const std::weak_ptr<Editor>& editor, void (Editor::*what)()) {
    // One maker serves menu and tool bar, whose handlers differ only in the event type, which is
    // ignored. The locked pointer also keeps the editor alive until the command returns.
    return [editor, what](Event&) {
        if (auto alive = editor.lock()) ((*alive).*what)();
    };
}

// Fills in the font, tabs, status bar and part handles before the first addTab, which uses them
// all.
void buildEditor(const std::shared_ptr<Editor>& editor) {
    editor->font = FontChoice{"Consolas", static_cast<double>(scaleToDpi(int64_t{15})), false};
    auto window = editor->window = newWindow("Editor example");
    editor->tabs = newTabView();
    editor->status = newStatusBar();
    window->width(scaleToDpi(int64_t{720}));
    window->height(scaleToDpi(int64_t{500}));
    std::weak_ptr<Editor> self = editor;

    auto bar = newMenu();
    auto file = bar->addMenu("&File");
    file->addItem("&New", command<MenuClickEvent>(self, &Editor::newFile))->shortcut({Key_N, true});
    file->addItem("&Open...", command<MenuClickEvent>(self, &Editor::openFile))->shortcut({Key_O, true});
    file->addItem("&Save", command<MenuClickEvent>(self, &Editor::saveFile))->shortcut({Key_S, true});
    file->addItem("&Close tab", command<MenuClickEvent>(self, &Editor::closeTab))->shortcut({Key_W, true});
    file->addSeparator();
    file->addItem("E&xit", [](MenuClickEvent& event) { event.window->dispose(); });
    auto edit = bar->addMenu("&Edit");
    edit->addItem("Cu&t", command<MenuClickEvent>(self, &Editor::cut));
    edit->addItem("&Copy", command<MenuClickEvent>(self, &Editor::copy));
    edit->addItem("&Paste", command<MenuClickEvent>(self, &Editor::paste));
    auto format = bar->addMenu("F&ormat");
    format->addItem("&Font...", command<MenuClickEvent>(self, &Editor::chooseFont));
    window->menuBar(bar);

    auto tools = newToolBar();
    tools->addButton("New (Ctrl+N)", newIcon(), command<ToolClickEvent>(self, &Editor::newFile));
    tools->addButton("Open (Ctrl+O)", openIcon(), command<ToolClickEvent>(self, &Editor::openFile));
    tools->addButton("Save (Ctrl+S)", saveIcon(), command<ToolClickEvent>(self, &Editor::saveFile));
    tools->addSeparator();
    tools->addButton("Cut", cutIcon(), command<ToolClickEvent>(self, &Editor::cut));
    tools->addButton("Copy", copyIcon(), command<ToolClickEvent>(self, &Editor::copy));
    tools->addButton("Paste", pasteIcon(), command<ToolClickEvent>(self, &Editor::paste));
    tools->addSeparator();
    tools->addButton("Font", fontIcon(), command<ToolClickEvent>(self, &Editor::chooseFont));
    window->toolBar(tools);

    editor->pathPart = editor->status->addPart("");
    editor->caretPart = editor->status->addPart("", scaleToDpi(int64_t{120}));
    window->statusBar(editor->status);

    editor->tabs->widthMode(WidthMode_Fill);
    editor->tabs->heightMode(HeightMode_Fill);
    // Turning to another tab need not send a key or mouse event to a text area, so the status bar
    // has to follow the page change itself.
    editor->tabs->onPageChange(command<PageChangeEvent>(self, &Editor::showStatus));
    window->add(editor->tabs);
    window->show();
    // An empty path marks the tab as not saved yet, so Save asks for a name.
    editor->addTab("Welcome", "",
                   "Files open in tabs: File > Open, or the tool bar's folder.\r\n"
                   "Ctrl+Tab turns the tabs; the status bar follows the caret.\r\n"
                   "Format > Font chooses the font of every tab.\r\n");
}

}  // namespace

// The lambda may capture the editor by reference because the variable stays in scope until
// runApplication has returned.
int main() {
    // Outlives the window, whose handlers hold it weakly.
    auto editor = std::make_shared<Editor>();
    // Returns when the window is closed.
    return orvo::runApplication([&] { buildEditor(editor); });
}
