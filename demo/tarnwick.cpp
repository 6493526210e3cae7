/*
 * Builds the demo's window as a tree of layout containers, labels, buttons and a text area, then
 * runs the event loop on it. Two function pointers private to this source are filled by
 * bindApplicationFunctions and called by buildDemoWindow, so the binding has to come first.
 * tarnwickMain initialises the application, has the window built, shows it and stays in the loop
 * while the local DemoWindow keeps its references.
 */
#include "tarnwick.h"

#include "system_functions.h"

namespace tarnwick {

namespace {

// Null until bindApplicationFunctions has run; buildDemoWindow calls both pointers without a
// check. decltype takes signature and calling convention from the Windows header without linking
// to the function.
decltype(&::GetModuleHandleA) getModuleHandleA = nullptr;
decltype(&::LoadIconA) loadIconA = nullptr;

constexpr WORD kIconResource = 100;

}  // namespace

void bindApplicationFunctions() {
    // Each row names a library, an export and a lambda that casts the address to the pointer's own
    // type. A further function needs a pointer above and a row here.
    static const orvo::FunctionBinding bindings[] = {
        {"kernel32", "GetModuleHandleA",
         [](FARPROC address) { getModuleHandleA = orvo::functionCast<decltype(getModuleHandleA)>(address); }},
        {"user32", "LoadIconA",
         [](FARPROC address) { loadIconA = orvo::functionCast<decltype(loadIconA)>(address); }},
    };
    orvo::bindFunctions(bindings, orvo::systemDirectoryLoader());
}

// The order matters: a property set after a control has joined its parent
// relays the tree out again.
DemoWindow buildDemoWindow() {
    orvo::TraceFrame frame;
    DemoWindow demo;
    demo.mainWindow = orvo::newWindow("Hello World!!!");
    demo.module = getModuleHandleA(nullptr);
    demo.handle = static_cast<HWND>(demo.mainWindow->nativeHandle());
    // Looked up by number in the executable's own module, which is what a null module name
    // returns. LoadIcon hands out a shared icon, so it must not be destroyed.
    demo.icon = loadIconA(demo.module, MAKEINTRESOURCEA(kIconResource));
    // Without the resource the icon is null and the window keeps the default one.
    orvo::sys::SendMessageA(demo.handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(demo.icon));
    orvo::sys::SendMessageA(demo.handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(demo.icon));

    demo.mainColumn = orvo::newLayoutContainer(orvo::Layout_Vertical);
    demo.mainColumn->widthMode(orvo::WidthMode_Fill);
    demo.mainColumn->heightMode(orvo::HeightMode_Fill);
    demo.mainColumn->padding(8);
    demo.mainWindow->add(demo.mainColumn);
    demo.mainColumn->spacing(8);

    demo.heading = orvo::newLabel("Orvoアプリケーションのテスト");
    demo.heading->fontSize(32);
    demo.heading->fontFamily("Consolas");
    demo.heading->textColor(orvo::rgb(0, 0, 255));
    demo.heading->backgroundColor(orvo::rgb(255, 255, 0));
    demo.mainColumn->add(demo.heading);

    demo.buttonRow = orvo::newLayoutContainer(orvo::Layout_Horizontal);
    demo.buttonRow->widthMode(orvo::WidthMode_Fill);
    demo.mainColumn->add(demo.buttonRow);

    demo.firstButton = orvo::newButton("ボタン①");
    demo.firstButton->fontSize(20);
    demo.firstButton->width(80);
    demo.buttonRow->add(demo.firstButton);

    demo.secondButton = orvo::newButton("ボタン②");
    demo.secondButton->fontSize(20);
    demo.secondButton->width(80);
    demo.buttonRow->add(demo.secondButton);

    demo.framedColumn = orvo::newLayoutContainer(orvo::Layout_Vertical);
    demo.framedColumn->heightMode(orvo::HeightMode_Fill);
    demo.framedColumn->widthMode(orvo::WidthMode_Fill);
    demo.mainColumn->add(demo.framedColumn);
    // The frame is set before the text area goes in, so the column is still empty here.
    demo.framedColumn->frame(orvo::newFrame("フレームのテスト"));

    demo.textArea = orvo::newTextArea("これは\r\nテキストエリア\r\nです！！！！");
    demo.textArea->widthMode(orvo::WidthMode_Fill);
    demo.textArea->heightMode(orvo::HeightMode_Fill);
    demo.framedColumn->add(demo.textArea);

    // Nothing pins this label: it sits at the bottom because it is added last, below a column
    // whose height mode is Fill.
    demo.bottomLabel = orvo::newLabel("下固定のコントロール");
    demo.bottomLabel->backgroundColor(orvo::rgb(128, 128, 128));
    demo.bottomLabel->widthMode(orvo::WidthMode_Fill);
    demo.mainColumn->add(demo.bottomLabel);
    return demo;
}

void tarnwickMain() {
    orvo::TraceFrame frame;
    orvo::app.init();
    // Lives until run comes back, which it does once the window is closed;
    // the program then ends through its main.
    DemoWindow demo = buildDemoWindow();
    demo.mainWindow->show();
    orvo::app.run();
}

}  // namespace tarnwick
