// Cutting lines to a width with an ellipsis, measured by a stand-in that
// gives every code point 10 pixels, so that a cut inside a character (a mark
// left without its letter, half an emoji) would fit where the whole does not.
#include <gtest/gtest.h>

#include <string>

#include "text_elision.h"

namespace orvo {
namespace {

int64_t tenPerCodePoint(const std::string& line) {
    int64_t codePoints = 0;
    for (char byte : line)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++codePoints;
    return 10 * codePoints;
}

const std::string dots = std::string(ellipsis);

struct ElisionCase {
    const char* name;
    std::string text;
    int64_t width;
    std::string expected;
};

TEST(TextElision, EachLineTooWideEndsInAnEllipsisWithinTheWidth) {
    const std::string acute = "e\xCC\x81";                             // e and U+0301 COMBINING ACUTE ACCENT
    const std::string coder = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB";  // woman, joiner, laptop
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";      // thumbs up and a skin tone
    const ElisionCase cases[] = {
        {"a line that fits is kept", "Hello", 50, "Hello"},
        {"one pixel short", "Hello", 49, "Hel" + dots},
        {"spaces before the cut go", "Hello world", 70, "Hello" + dots},
        {"only the ellipsis fits", "Hello", 10, dots},
        {"not even the ellipsis fits", "Hello", 9, ""},
        {"no width at all", "Hello", 0, ""},
        {"the empty text", "", 0, ""},
        {"a line of spaces", "      ", 30, dots},
        {"each line on its own, breaks kept", "Short\nA longer line\r\nEnd\r", 50,
         "Short\nA lo" + dots + "\r\nEnd\r"},
        {"a letter keeps its mark", acute + acute + acute, 45, acute + dots},
        {"a joined emoji stays whole", "ab" + coder + "cd", 55, "ab" + dots},
        {"a joined emoji that fits stays", "ab" + coder + "cd", 60, "ab" + coder + dots},
        {"a modifier stays with its emoji", "a" + thumb + "b", 30, "a" + dots},
        {"bytes that are no UTF-8 are characters each", "\xFF\xFE" "abc", 40, "\xFF\xFE" "a" + dots},
        {"a sequence cut short is bytes", "ab\xE2\x80", 20, "a" + dots},
    };
    for (const auto& [name, text, width, expected] : cases) {
        std::string elided = elidedText(text, width, tenPerCodePoint);
        EXPECT_EQ(elided, expected) << name;
    }
}

TEST(TextElision, EveryLineOfTheResultFitsAndNoLongerBeginningWould) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    for (int64_t width = 0; width <= tenPerCodePoint(text) + 10; ++width) {
        std::string elided = elidedText(text, width, tenPerCodePoint);
        if (elided.empty()) {
            EXPECT_LT(width, 10);
            continue;
        }
        EXPECT_LE(tenPerCodePoint(elided), width) << elided;
        if (elided == text) {
            EXPECT_GE(width, tenPerCodePoint(text));
            continue;
        }
        ASSERT_EQ(elided.substr(elided.size() - dots.size()), dots) << width;
        std::string kept = elided.substr(0, elided.size() - dots.size());
        ASSERT_EQ(text.compare(0, kept.size(), kept), 0) << "a beginning of the line: " << elided;
        // One character more, spaces included, no longer fits.
        size_t next = text.find_first_not_of(' ', kept.size()) + 1;
        EXPECT_GT(tenPerCodePoint(text.substr(0, next) + dots), width) << elided;
    }
}

TEST(TextElision, ALongLineIsMeasuredAFewTimesNotOncePerCharacter) {
    std::string line(10000, 'x');
    int measured = 0;
    auto counting = [&](const std::string& text) {
        ++measured;
        return tenPerCodePoint(text);
    };
    EXPECT_EQ(elidedText(line, 5000, counting), std::string(499, 'x') + dots);
    // The whole line, the empty beginning, then halving the range each time.
    EXPECT_LE(measured, 2 + 15);
}

}  // namespace
}  // namespace orvo
