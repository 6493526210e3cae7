// The file list an open dialog writes into its buffer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvo {

// The buffer holds zero-terminated strings ending with an empty one: either
// one full path, or a folder followed by the names chosen in it. Gives one
// full path per file, in the buffer's order.
std::vector<std::string> pSplitFileList(std::wstring_view buffer);

}  // namespace orvo
