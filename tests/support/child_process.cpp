/*
 * Starts a Windows program with changed environment variables, collects its two output streams
 * through pipes and presses away the dialogs it shows until it ends. Two threads drain the pipes
 * into the result while the calling thread runs the optional interaction, then alternates between
 * a short wait on the process and a search for its dialog windows. The result may be read only
 * after both threads are joined. Text is UTF-8 at the interface and UTF-16 towards the system,
 * converted at the border.
 */
#include "child_process.h"

#include <windows.h>

#include <exception>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

namespace orvo::test {

namespace {

// The first call only measures, the second converts. The explicit length leaves the terminator out
// of the count, and empty text returns early because the system call rejects a length of zero.
std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), units);
    return result;
}

std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
    std::string result(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), bytes, nullptr,
                        nullptr);
    return result;
}

std::wstring quoted(const std::string& argument) { return L"\"" + wide(argument) + L"\""; }

// The parent's environment with the overrides applied, as a sorted block.
std::wstring environmentBlock(const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::map<std::wstring, std::wstring> variables;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
        std::wstring line = entry;
        // The search starts at index 1 because some system entries begin with an equals sign:
        // "=C:=C:\dir" gives the name "=C:" and the value "C:\dir".
        auto equals = line.find(L'=', 1);
        if (equals != std::wstring::npos) variables[line.substr(0, equals)] = line.substr(equals + 1);
    }
    FreeEnvironmentStringsW(strings);
    // Applied after the inherited variables so that an override replaces them; of two overrides
    // with the same name the later wins.
    for (const auto& [name, value] : overrides) variables[wide(name)] = wide(value);
    std::wstring block;
    // Every entry ends in a null and one more closes the block: A=1 and B=2 become "A=1\0B=2\0\0".
    for (const auto& [name, value] : variables) block += name + L"=" + value + L'\0';
    return block + L'\0';
}

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;

    Pipe() {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(&read, &write, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
        // Both ends are created inheritable; the read end is taken back so that only the write end
        // reaches the child.
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    }
    ~Pipe() {
        if (read) CloseHandle(read);
        if (write) CloseHandle(write);
    }
    void closeWriteEnd() {
        CloseHandle(write);
        // Null tells the destructor that this end is already closed.
        write = nullptr;
    }
};

// Runs on its own thread until ReadFile fails, which happens once every write handle to the pipe
// is closed and its data is consumed.
void drain(HANDLE pipe, std::string& into) {
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) into.append(chunk, got);
}

struct BoxSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK collectBoxes(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    if (owner == search->processId && IsWindowVisible(window) && std::wstring(className) == L"#32770")
        search->found.push_back(window);
    // TRUE keeps the enumeration going, so several open boxes are found in one pass.
    return TRUE;
}

// A box's title and text, or nothing when its thread has not answered yet.
// 0xFFFF is the id of a message box's static text; a dialog without one has
// no text.
std::optional<MessageBoxSeen> readBox(HWND box) {
    std::optional<std::wstring> title = answeredWindowText(box);
    HWND label = GetDlgItem(box, 0xFFFF);
    // A missing label yields an empty string, not nullopt; otherwise such a dialog would count as
    // unanswered and never be dismissed.
    std::optional<std::wstring> text = label ? answeredWindowText(label) : std::wstring();
    if (!title || !text) return std::nullopt;
    return MessageBoxSeen{narrow(*title), narrow(*text)};
}

}  // namespace

std::optional<std::wstring> answeredWindowText(HWND window) {
    std::wstring text(65536, L'\0');
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 5000, &length))
        return std::nullopt;
    // The reply is the number of units copied without the terminator, so at most 65535 remain of a
    // longer text.
    text.resize(length);
    return text;
}

std::wstring otherProcessWindowText(HWND window) {
    // A thread busy on a loaded machine answers late, or is taken for hung
    // for a while: ask again until it answers or its window is gone.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
        if (auto text = answeredWindowText(window)) return *text;
        // Checked only after a failed read, so a last attempt begun just before the 60 s mark can
        // run past it by its own 5 s.
        if (!IsWindow(window) || std::chrono::steady_clock::now() > deadline) return {};
        Sleep(50);
    }
}

std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const EnvironmentChanges& environmentChanges, std::chrono::milliseconds timeout,
                     const Interaction& interaction) {
    std::wstring commandLine = quoted(program);
    for (const auto& argument : arguments) commandLine += L" " + quoted(argument);
    std::wstring environment = environmentBlock(environmentChanges);

    Pipe output, errors;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output.write;
    startup.hStdError = errors.write;
    PROCESS_INFORMATION process{};
    std::wstring applicationName = wide(program);
    // The command line is passed as a writable buffer because CreateProcessW may modify it. Handle
    // inheritance must be on for the pipe ends to reach the child.
    if (!CreateProcessW(applicationName.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup, &process))
        throw std::runtime_error("cannot start " + program + " (error " + std::to_string(GetLastError()) + ")");
    // While the parent holds a write end, the pipes never report their end and the joins below
    // would hang.
    output.closeWriteEnd();
    errors.closeWriteEnd();

    ChildResult result;
    // One thread per pipe, started before the interaction: a child blocked on one full pipe could
    // otherwise never finish.
    std::thread readOutput(drain, output.read, std::ref(result.standardOutput));
    std::thread readErrors(drain, errors.read, std::ref(result.standardError));

    // Set before the interaction, so the time that takes counts against the timeout.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::exception_ptr interactionError;
    if (interaction) {
        try {
            interaction(process.dwProcessId);
        } catch (...) {
            // Kept for later, since leaving here would destroy two joinable threads, which ends
            // the whole test program.
            interactionError = std::current_exception();
            TerminateProcess(process.hProcess, 255);
        }
    }
    std::set<HWND> dismissed;
    while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
        if (std::chrono::steady_clock::now() > deadline) {
            TerminateProcess(process.hProcess, 255);
            // Termination is asynchronous; only after this wait is the exit code final, 255 if the
            // kill was what ended the child.
            WaitForSingleObject(process.hProcess, INFINITE);
            result.timedOut = true;
            break;
        }
        BoxSearch search{process.dwProcessId, {}};
        EnumWindows(collectBoxes, reinterpret_cast<LPARAM>(&search));
        // A box is read before it is dismissed, however long its thread takes
        // to answer. On a loaded machine (a core shared with 60 busy
        // programs) a box's first reads failed with ERROR_TIMEOUT, the
        // thread answering past the read's 5 s or taken for hung, and the
        // box was dismissed with its text read as empty. It is asked again
        // at the next turn.
        for (HWND box : search.found) {
            // A dismissed box can still be visible at the next turn, because its message is only
            // posted; the set keeps it from being recorded twice.
            if (dismissed.contains(box)) continue;
            std::optional<MessageBoxSeen> seen = readBox(box);
            if (!seen) continue;
            dismissed.insert(box);
            result.boxes.push_back(*seen);
            // Acts as a press of OK, and posting does not wait for the box's thread.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    // Returns once all write ends are closed, including any that a process started by the child
    // has inherited.
    readOutput.join();
    readErrors.join();
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    result.exitCode = exitCode;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Raised only now that the threads are joined and the handles closed; the collected result is
    // dropped.
    if (interactionError) std::rethrow_exception(interactionError);
    return result;
}

}  // namespace orvo::test
