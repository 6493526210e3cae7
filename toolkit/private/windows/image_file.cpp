#include "image_file.h"

#include "app.h"
#include "platform.h"
#include "text_conversion.h"
#include "win32.h"

namespace orvo {

namespace {

// The system's text for the last error, as pRaiseLastOSError words it.
std::string lastOSError() {
    try {
        pRaiseLastOSError();
    } catch (const Exception& error) {
        return error.what();
    }
}

// Opens the file as GDI+ would, to learn the system's reason for a failure
// GDI+ reports only as a status. Empty when the file opens.
std::string openFailure(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags) {
    HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              disposition, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastOSError();
    CloseHandle(file);
    return {};
}

}  // namespace

void pGdipCreateBitmapFromFileWrapped(const std::string& filename, GdiplusBitmap& bitmap) {
    std::wstring path = pUtf8PathToUtf16(filename);
    auto status = sys::GdipCreateBitmapFromFile(path.c_str(), bitmap.out());
    if (status == Gdiplus::Ok) return;
    // GDI+ gives one status for missing and for undecodable files alike.
    std::string message = "Failed to load image from file '" + pQuotedPath(filename) + "'";
    // A directory is no image file: it counts as missing.
    if (!fileExists(filename)) raiseError(message + ": File does not exist");
    std::string failure = openFailure(path, GENERIC_READ, OPEN_EXISTING, 0);
    if (!failure.empty()) raiseError(message + ": " + failure);
    pCheckGdiplusStatus(status, message + ": The file is not an image the system can decode.");
}

std::string pImageWriteFailure(const std::string& filename, bool tryOpening) {
    if (filename.empty()) return "The path is empty.";
    std::wstring path = pUtf8PathToUtf16(filename);
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "The path is a directory.";
    // Wine overwrites a read-only file when its user may write it.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return "The file is read-only.";
    if (!tryOpening) return {};
    if (attributes != INVALID_FILE_ATTRIBUTES) return openFailure(path, GENERIC_WRITE, OPEN_EXISTING, 0);
    // The probe file goes away when closed.
    return openFailure(path, GENERIC_WRITE | DELETE, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
}

}  // namespace orvo
