/*
 * Checks the conversions between UTF-8 and UTF-16, the helpers that take 16-bit words out of a
 * message value, and the errors raised from system and GDI+ codes. The TextConversion fixture
 * binds the system function table once, then puts counting wrappers into two of its entries for
 * each test and restores them afterwards. SystemErrors builds on the same fixture because its
 * expected texts go through the conversion as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app.h"
#include "system_errors.h"
#include "system_functions.h"
#include "text_conversion.h"

namespace orvo {
namespace {

int systemConversions = 0;
// Null until SetUp() fills them; the wrappers call through these pointers, so both must be set
// before the table entries are replaced.
decltype(sys::MultiByteToWideChar) realToUtf16 = nullptr;
decltype(sys::WideCharToMultiByte) realToUtf8 = nullptr;

int WINAPI countedToUtf16(UINT page, DWORD flags, LPCCH text, int length, LPWSTR out, int size) {
    // A single conversion may call the system more than once, for instance to ask for the size
    // first, so the tests check only for zero or more than zero.
    ++systemConversions;
    return realToUtf16(page, flags, text, length, out, size);
}

int WINAPI countedToUtf8(UINT page, DWORD flags, LPCWCH text, int length, LPSTR out, int size, LPCCH fallback,
                         LPBOOL usedFallback) {
    ++systemConversions;
    return realToUtf8(page, flags, text, length, out, size, fallback, usedFallback);
}

// Counts the system's conversion calls by wrapping the two table entries.
class TextConversion : public ::testing::Test {
protected:
    // Must run before SetUp() reads the table, or it would save entries that are not bound yet.
    static void SetUpTestSuite() { bindSystemFunctions(); }

    void SetUp() override {
        // Saved before the entries are overwritten; in the opposite order the wrappers would end
        // up calling themselves.
        realToUtf16 = sys::MultiByteToWideChar;
        realToUtf8 = sys::WideCharToMultiByte;
        sys::MultiByteToWideChar = countedToUtf16;
        sys::WideCharToMultiByte = countedToUtf8;
        systemConversions = 0;
    }

    void TearDown() override {
        sys::MultiByteToWideChar = realToUtf16;
        sys::WideCharToMultiByte = realToUtf8;
    }
};

TEST_F(TextConversion, EmptyTextIsOneZeroUnitWithoutTheSystem) {
    std::wstring buffer = pUtf8ToUtf16("");
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.c_str()[0], L'\0');
    EXPECT_EQ(pUtf16ToUtf8(L"", false), "");
    EXPECT_EQ(pUtf16ToUtf8(L"", true), "");
    // Both system functions fail when told to convert a length of 0, so empty text has to be
    // answered without them.
    EXPECT_EQ(systemConversions, 0);
}

TEST_F(TextConversion, OneLetter) {
    std::wstring buffer = pUtf8ToUtf16("A");
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[0], 65);
    EXPECT_EQ(buffer.c_str()[1], 0);
    EXPECT_EQ(pUtf16ToUtf8(buffer, false), "A");
    EXPECT_GT(systemConversions, 0);
}

TEST_F(TextConversion, CharacterOutsideTheBasicPlaneBecomesASurrogatePair) {
    std::string grinning = "\xF0\x9F\x98\x80";  // U+1F600
    std::wstring buffer = pUtf8ToUtf16(grinning);
    ASSERT_EQ(buffer.size(), 2u);
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(buffer[0], 0xD83D);
    EXPECT_EQ(buffer[1], 0xDE00);
    EXPECT_EQ(buffer.c_str()[2], 0);
    EXPECT_EQ(pUtf16ToUtf8(buffer, false), grinning);
}

TEST_F(TextConversion, RoundTripsJapaneseAndLatin) {
    std::string text = "Orvoのテスト Ā ß";
    EXPECT_EQ(pUtf16ToUtf8(pUtf8ToUtf16(text), false), text);
}

TEST_F(TextConversion, FixedBufferEndsAtItsFirstZeroUnit) {
    std::wstring buffer(500, L'\0');
    buffer.replace(0, 4, L"C:\\a");
    EXPECT_EQ(pUtf16ToUtf8(buffer, true), "C:\\a");
    // Without the stop at zero, the 496 zero units behind the path are converted too, one byte
    // each, which gives 500.
    std::string whole = pUtf16ToUtf8(buffer, false);
    EXPECT_EQ(whole.size(), 500u);
    EXPECT_EQ(whole.substr(0, 4), "C:\\a");
}

TEST_F(TextConversion, UnitsWithAZeroLowByteDoNotEndTheText) {
    std::wstring buffer(500, L'\0');
    // The first three units are 0x4E00, 0x3000 and 0x0100, so a search for a zero byte instead of
    // a zero unit would end the text too early.
    buffer.replace(0, 4, L"\u4E00\u3000\u0100x");
    EXPECT_EQ(pUtf16ToUtf8(buffer, true), "\u4E00\u3000\u0100x");
}

TEST_F(TextConversion, BufferWithoutZeroConvertsWhole) {
    EXPECT_EQ(pUtf16ToUtf8(L"abc", true), "abc");
    // The explicit length keeps the leading zero unit; built from the literal alone, the string
    // would already be empty.
    EXPECT_EQ(pUtf16ToUtf8(std::wstring(L"\0abc", 4), true), "");
}

TEST(MessageWords, HiWordIsSignedBits16To31) {
    struct Case {
        int64_t value;
        int64_t expected;
    };
    // Bit 31 is the sign, so 0x8000 in the upper word reads as -32768. Bits 32 and above are
    // ignored: 0x7FFFFFFF00050000 gives 5.
    for (auto [value, expected] : {Case{0x7FFF0000, 32767}, Case{0x80000000, -32768}, Case{0xFFFF0000, -1},
                                   Case{0x0001FFFF, 1}, Case{0x00000000, 0}, Case{0x7FFFFFFF00050000, 5},
                                   Case{-1, -1}, Case{0x123400000000, 0}})
        EXPECT_EQ(hiWord(value), expected) << std::hex << value;
}

TEST(MessageWords, LoWordIsUnsignedBits0To15) {
    struct Case {
        int64_t value;
        int64_t expected;
    };
    // The low word is never sign-extended: 0x8000 stays 32768, and -1 gives 65535.
    for (auto [value, expected] : {Case{0xFFFF, 65535}, Case{0x7FFFFFFFFFFFFFFF, 65535}, Case{-1, 65535},
                                   Case{0x12340001, 1}, Case{0x8000, 32768}, Case{0x10000, 0}})
        EXPECT_EQ(loWord(value), expected) << std::hex << value;
}

// Takes a plain function pointer, so callers can pass only lambdas without captures. If nothing is
// raised, the test is marked as failed and empty text comes back.
std::string raisedText(void (*raise)()) {
    try {
        raise();
    } catch (const Exception& error) {
        return error.what();
    }
    ADD_FAILURE() << "nothing was raised";
    return {};
}

// Asks the system for the expected wording, because it depends on the system's language.
std::string systemText(DWORD code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system writes the address of its own buffer into the
    // pointer, hence the cast. The buffer has to be copied and then released with LocalFree.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring copy = text ? text : L"";
    LocalFree(text);
    while (!copy.empty() && iswspace(copy.back())) copy.pop_back();
    return pUtf16ToUtf8(copy, false);
}

class SystemErrors : public TextConversion {};

TEST_F(SystemErrors, LastErrorCarriesTheSystemTextAndCode) {
    std::string expected = systemText(ERROR_FILE_NOT_FOUND) + " (OS Error Code: 2)";
    // If the system had no text, the expected string would begin with the space before the code.
    ASSERT_NE(expected.front(), ' ') << "the system has a text for code 2";
    EXPECT_EQ(raisedText([] {
                  SetLastError(ERROR_FILE_NOT_FOUND);
                  pRaiseLastOSError();
              }),
              expected);
}

// A call that fails without setting a code (the system's menus nested
// too deep) still raises an error that says what happened.
TEST_F(SystemErrors, CodeZeroSaysTheSystemGaveNoReason) {
    EXPECT_EQ(raisedText([] {
                  SetLastError(0);
                  pRaiseLastOSError();
              }),
              "The system refused the call and gave no reason. (OS Error Code: 0)");
}

TEST_F(SystemErrors, GdiplusStatusTexts) {
    EXPECT_NO_THROW(pCheckGdiplusStatus(0));
    EXPECT_NO_THROW(pCheckGdiplusStatus(0, "ignored"));
    EXPECT_EQ(raisedText([] { pCheckGdiplusStatus(2); }), "A GDI+ error occurred. (GDI+ Status: 2)");
    EXPECT_EQ(raisedText([] { pCheckGdiplusStatus(2, "Could not load image."); }),
              "Could not load image. (GDI+ Status: 2)");
    EXPECT_EQ(raisedText([] { pCheckGdiplusStatus(14); }), "A GDI+ error occurred. (GDI+ Status: 14)");
}

TEST_F(SystemErrors, GdiplusWin32ErrorReportsTheSystemError) {
    std::string expected = systemText(ERROR_ACCESS_DENIED) + " (OS Error Code: 5)";
    EXPECT_EQ(raisedText([] {
                  SetLastError(ERROR_ACCESS_DENIED);
                  // Status 7 is GDI+'s Win32Error, so the last system error replaces the message
                  // passed in.
                  pCheckGdiplusStatus(7, "not shown");
              }),
              expected);
}

}  // namespace
}  // namespace orvo
