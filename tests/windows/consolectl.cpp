// zarnok_consolectl RESULT MODE PROGRAM [ARGS...]: starts PROGRAM in this console, waits until
// the file RESULT.go exists, then does what MODE says, and writes PROGRAM's exit code to RESULT
// ("exit N"; "error WHAT CODE" when a step failed):
//   ctrl-c      GenerateConsoleCtrlEvent(CTRL_C_EVENT) to every process of the console, as the
//               console does for the key (this program ignores it);
//   ctrl-break  CTRL_BREAK_EVENT, and
//   close       CTRL_CLOSE_EVENT, delivered as Windows' console host delivers every event: a
//               thread started in PROGRAM at kernelbase's CtrlRoutine with the event as its
//               argument. (Wine's console sends neither: its GenerateConsoleCtrlEvent knows only
//               Ctrl+C, and closing its console window ends the attached processes at once.)
//   detached    PROGRAM started with no console at all, as from Explorer; no event.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

const char* resultPath;

void report(const char* text, unsigned long value) {
    FILE* f = std::fopen(resultPath, "w");
    if (!f) return;
    std::fprintf(f, "%s %lu\n", text, value);
    std::fclose(f);
}

int fail(const char* what) {
    report(what, GetLastError());
    return 1;
}

BOOL WINAPI ignoreEvent(DWORD) {
    return TRUE;
}

// The command line from PROGRAM on, each argument quoted.
bool commandLine(int argc, wchar_t** argv, wchar_t* out, size_t size) {
    out[0] = L'\0';
    size_t used = 0;
    for (int i = 3; i < argc; ++i) {
        const int n =
            std::swprintf(out + used, size - used, L"%ls\"%ls\"", i > 3 ? L" " : L"", argv[i]);
        if (n < 0) return false;
        used += static_cast<size_t>(n);
    }
    return true;
}

// kernelbase is mapped at the same address in every process of a session.
bool deliver(HANDLE process, DWORD event) {
    auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine"));
    if (!routine) return false;
    HANDLE t =
        CreateRemoteThread(process, nullptr, 0, routine,
                           reinterpret_cast<void*>(static_cast<DWORD_PTR>(event)), 0, nullptr);
    if (!t) return false;
    CloseHandle(t);
    return true;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 4) return 2;
    static char result[MAX_PATH * 3];
    WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, result, sizeof result, nullptr, nullptr);
    resultPath = result;
    char go[sizeof result + 4];
    std::snprintf(go, sizeof go, "%s.go", result);
    const wchar_t* mode = argv[2];

    if (std::wcscmp(mode, L"detached") == 0 && !FreeConsole()) return fail("error FreeConsole");
    static wchar_t cmd[32768];
    if (!commandLine(argc, argv, cmd, sizeof cmd / sizeof cmd[0]))
        return fail("error command-line");
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return fail("error CreateProcess");
    SetConsoleCtrlHandler(ignoreEvent, TRUE);

    while (GetFileAttributesA(go) == INVALID_FILE_ATTRIBUTES &&
           WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT) {
    }
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
        if (std::wcscmp(mode, L"ctrl-c") == 0) {
            if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
                return fail("error GenerateConsoleCtrlEvent");
        } else if (std::wcscmp(mode, L"ctrl-break") == 0) {
            if (!deliver(pi.hProcess, CTRL_BREAK_EVENT)) return fail("error CreateRemoteThread");
        } else if (std::wcscmp(mode, L"close") == 0) {
            if (!deliver(pi.hProcess, CTRL_CLOSE_EVENT)) return fail("error CreateRemoteThread");
        }
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(pi.hProcess, &code)) return fail("error GetExitCodeProcess");
    report("exit", code);
    return 0;
}
