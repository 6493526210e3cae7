#include "host_command.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "wine_paths.h"

namespace orvo::test {

namespace {

// Single quotes keep every character but the quote itself as it is.
std::string shellQuoted(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string readFile(const std::string& unixPath) {
    std::ifstream in(windowsPath(unixPath), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool fileExists(const std::string& unixPath) {
    return GetFileAttributesA(windowsPath(unixPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void removeFile(const std::string& unixPath) { DeleteFileA(windowsPath(unixPath).c_str()); }

}  // namespace

// Wine starts a host program but hands back no process handle to wait on,
// and none of its output. So the program runs from a shell script that
// writes its output, then its exit status to files; the status file appears
// in one step (rename) once the program has ended.
HostCommandResult runHostCommand(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout) {
    // Process ids are unique within one prefix only.
    static int calls = 0;
    std::string base = std::string(ORVO_HOST_SCRATCH_DIR) + "/" + std::to_string(prefixDpi()) + "-" +
                       std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++calls);
    std::string script = base + ".sh", output = base + ".out", status = base + ".status";
    std::string command;
    for (const auto& argument : arguments) command += shellQuoted(argument) + " ";
    {
        CreateDirectoryA(windowsPath(ORVO_HOST_SCRATCH_DIR).c_str(), nullptr);
        std::ofstream out(windowsPath(script), std::ios::binary);
        out << "exec >" << shellQuoted(output) << " 2>&1\n"
            << command << "\n"
            << "echo $? >" << shellQuoted(status + ".part") << "\n"
            << "mv " << shellQuoted(status + ".part") << " " << shellQuoted(status) << "\n";
        if (!out) throw std::runtime_error("cannot write " + script);
    }
    std::string line = "/bin/sh \"" + script + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        throw std::runtime_error("cannot start /bin/sh (error " + std::to_string(GetLastError()) + ")");
    for (HANDLE handle : {process.hProcess, process.hThread})
        if (handle) CloseHandle(handle);

    HostCommandResult result;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!(result.finished = fileExists(status)) && std::chrono::steady_clock::now() < deadline) Sleep(10);
    if (result.finished) {
        result.exitStatus = std::stoi(readFile(status));
        result.output = readFile(output);
        removeFile(status);
        removeFile(output);
        removeFile(script);
    }
    return result;
}

}  // namespace orvo::test
