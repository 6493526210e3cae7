#include "text_elision.h"

#include <vector>

#include "text_lines.h"

namespace orvo {

namespace {

struct CodePoint {
    char32_t value;
    size_t length;  // in bytes
};

// The code point at offset; a byte that starts no valid sequence counts as
// one character of its own, as the system shows it (U+FFFD).
CodePoint decodeAt(const std::string& text, size_t offset) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    unsigned char lead = byte(0);
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                  : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (length == 0 || offset + length > text.size()) return {0xFFFD, 1};
    if (length == 1) return {lead, 1};
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0xFFFD, 1};
        value = value << 6 | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return {0xFFFD, 1};
    return {value, length};
}

// Code points that belong to the character before them: combining marks,
// variation selectors, the joiner and emoji modifiers and tags.
bool continuesCharacter(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF) || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F);
}

// The offsets at which a character starts, 0 first, the line's end not
// among them.
std::vector<size_t> characterStarts(const std::string& line) {
    std::vector<size_t> starts;
    bool joined = false;  // the previous code point was the joiner
    for (size_t offset = 0; offset < line.size();) {
        CodePoint point = decodeAt(line, offset);
        if (starts.empty() || (!joined && !continuesCharacter(point.value))) starts.push_back(offset);
        joined = point.value == 0x200D;
        offset += point.length;
    }
    return starts;
}

std::string withEllipsis(const std::string& line, size_t end) {
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    return line.substr(0, end) + std::string(ellipsis);
}

std::string elidedLine(const std::string& line, int64_t width,
                       const std::function<int64_t(const std::string&)>& measureLine) {
    if (measureLine(line) <= width) return line;
    std::vector<size_t> starts = characterStarts(line);
    auto fits = [&](size_t character) { return measureLine(withEllipsis(line, starts[character])) <= width; };
    // Character 0 is the empty beginning; the whole line is known not to fit.
    if (starts.empty() || !fits(0)) return {};
    size_t fitting = 0, tooLong = starts.size();
    while (tooLong - fitting > 1) {
        size_t middle = fitting + (tooLong - fitting) / 2;
        (fits(middle) ? fitting : tooLong) = middle;
    }
    return withEllipsis(line, starts[fitting]);
}

}  // namespace

std::string elidedText(const std::string& text, int64_t width,
                       const std::function<int64_t(const std::string&)>& measureLine) {
    std::string result;
    forEachLine(text, [&](std::string_view line, std::string_view lineBreak) {
        result += elidedLine(std::string(line), width, measureLine);
        result += lineBreak;
    });
    return result;
}

}  // namespace orvo
