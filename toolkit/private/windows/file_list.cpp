#include "file_list.h"

#include "text_conversion.h"

namespace orvo {

namespace {

std::string joinPath(const std::string& folder, const std::string& name) {
    // A drive's root folder already ends with the separator.
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + '\\' + name;
}

}  // namespace

std::vector<std::string> pSplitFileList(std::wstring_view buffer) {
    std::string base;
    std::vector<std::string> files;
    bool first = true;
    while (!buffer.empty() && buffer.front() != L'\0') {
        size_t end = buffer.find(L'\0');
        std::string text = pUtf16ToUtf8(buffer.substr(0, end), false);
        if (first) base = std::move(text);
        else files.push_back(joinPath(base, text));
        first = false;
        buffer = end == std::wstring_view::npos ? std::wstring_view{} : buffer.substr(end + 1);
    }
    // A single choice: the base is the file's full path.
    if (files.empty()) files.push_back(base);
    return files;
}

}  // namespace orvo
