/*
 * Rewrites absolute Unix paths as drive Z: paths by text alone, and reads the DPI from the
 * environment, 96 when unset.
 */
#include "wine_paths.h"

#include <algorithm>
#include <cstdlib>

namespace orvo::test {

std::string windowsPath(const std::string& unixPath) {
    // Relative and empty paths come back unchanged, slashes included.
    if (unixPath.empty() || unixPath.front() != '/') return unixPath;
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

int prefixDpi() {
    const char* dpi = std::getenv("ORVO_TEST_DPI");
    return dpi ? std::atoi(dpi) : 96;
}

}  // namespace orvo::test
