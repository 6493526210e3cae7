/*
 * Checks the toolkit's clipboard text functions against the system clipboard itself. Text set
 * through the toolkit is read back with plain Win32 calls, and text put there with Win32 calls is
 * read through the toolkit, so a mistake shared by setter and getter cannot hide. The clipboard
 * belongs to the whole desktop session, so the fixture empties it after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "clipboard.h"
#include "text_conversion.h"
#include "win32.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

// The clipboard as any other program sees it: Unicode text put there and
// read back with the system's own calls.
void putDirectly(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The terminating zero is counted in: "plain" needs 6 wide characters, 12 bytes.
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // Once this succeeds the system owns the memory, so it is not freed here.
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    CloseClipboard();
}

std::wstring readDirectly() {
    EXPECT_TRUE(OpenClipboard(nullptr));
    std::wstring text;
    // Without Unicode text the handle is null and the result stays empty.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void emptyDirectly() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

class Clipboard : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::startToolkit(); }
    void TearDown() override { emptyDirectly(); }
};

const std::vector<std::string> texts{
    "plain",
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E, \xC3\xA9, \xF0\x9F\x98\x80",  // 日本語, é, 😀 (a surrogate pair)
    "two\r\nlines",
    "",
};

TEST_F(Clipboard, TextRoundTripsThroughTheSystemClipboard) {
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        clipboardText(text);
        EXPECT_TRUE(clipboardHasText());
        EXPECT_EQ(readDirectly(), pUtf8ToUtf16(text));
        EXPECT_EQ(clipboardText(), text);
        putDirectly(pUtf8ToUtf16(text + "!"));
        EXPECT_EQ(clipboardText(), text + "!");
    }
}

TEST_F(Clipboard, WithoutTextItReadsEmpty) {
    clipboardText("something");
    emptyDirectly();
    EXPECT_FALSE(clipboardHasText());
    EXPECT_EQ(clipboardText(), "");
}

TEST_F(Clipboard, TextStopsAtAZeroByte) {
    // The length is given because the literal holds a zero: 6 + 1 + 5 = 12 bytes.
    clipboardText(std::string("before\0after", 12));
    EXPECT_EQ(readDirectly(), L"before");
    EXPECT_EQ(clipboardText(), "before");
}

TEST_F(Clipboard, HeldByAnotherThreadTheSetterRaisesAndChangesNothing) {
    clipboardText("kept");
    // Two promises fix the order: the setter runs after the holder has opened the clipboard and
    // before it closes it.
    std::promise<void> opened;
    std::promise<void> release;
    std::thread holder([&] {
        OpenClipboard(nullptr);
        opened.set_value();
        release.get_future().wait();
        CloseClipboard();
    });
    opened.get_future().wait();
    std::string error = test::errorOf([] { clipboardText("lost"); });
    release.set_value();
    holder.join();
    EXPECT_EQ(error, "The clipboard is in use by another program.");
    EXPECT_EQ(clipboardText(), "kept");
}

}  // namespace
}  // namespace orvo
