#include "wine_paths.h"

#include <algorithm>

namespace orvo::test {

std::string windowsPath(const std::string& unixPath) {
    if (unixPath.empty() || unixPath.front() != '/') return unixPath;
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace orvo::test
