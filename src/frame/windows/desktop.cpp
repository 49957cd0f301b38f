#include "frame/desktop.h"

#include <allegro.h>
#include <winalleg.h>

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "frame/objects.h"
#include "frame/windows/wide_path.h"

// A portable zip keeps the player's files beside zarnok.exe; where that folder cannot be
// written (Program Files), they go to %APPDATA%\Zarnok. The datafile stays beside the exe.

namespace {

char datafile[WIDE_PATH_SIZE * 3] = "ZRNKDAT2.DAT";

// The same defaults the Linux launcher writes: a window, which desktop players expect.
constexpr char ALLEGRO_CFG[] =
    "# Zarnok's Allegro settings. gfx_card = DXWN plays in a window;\r\n"
    "# gfx_card = DXAC plays fullscreen (the picture centred on a black screen).\r\n"
    "# The options --window and --fullscreen override this for one start.\r\n"
    "[graphics]\r\n"
    "gfx_card = DXWN\r\n"
    "[zarnok]\r\n"
    "pacing = 1\r\n";

// Whether this player may create files in `dir`: a file made there and gone again.
bool folderWritable(const wchar_t* dir) {
    wchar_t probe[WIDE_PATH_SIZE];
    if (std::swprintf(probe, WIDE_PATH_SIZE, L"%ls\\zarnok.%lu.probe", dir,
                      static_cast<unsigned long>(GetCurrentProcessId())) < 0)
        return false;
    HANDLE h = CreateFileW(probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// %APPDATA%\Zarnok, created when missing.
bool appDataFolder(wchar_t out[WIDE_PATH_SIZE]) {
    PWSTR roaming = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming) != S_OK)
        return false;
    const int n = std::swprintf(out, WIDE_PATH_SIZE, L"%ls\\Zarnok", roaming);
    CoTaskMemFree(roaming);
    if (n < 0) return false;
    return CreateDirectoryW(out, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

void writeDefaultConfig() {
    HANDLE h = CreateFileW(L"allegro.cfg", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return; // there already, or not to be had
    DWORD written = 0;
    WriteFile(h, ALLEGRO_CFG, sizeof ALLEGRO_CFG - 1, &written, nullptr);
    CloseHandle(h);
}

} // namespace

bool enterPlayerFolder() {
    // A window program started from a console writes its messages (--help, a failed start)
    // there; started from Explorer it has none, and its messages go to the log and a box.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!GetStdHandle(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
        if (!GetStdHandle(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
    }
    wchar_t exe[WIDE_PATH_SIZE];
    const DWORD len = GetModuleFileNameW(nullptr, exe, WIDE_PATH_SIZE);
    if (len == 0 || len >= WIDE_PATH_SIZE) return false;
    wchar_t* slash = std::wcsrchr(exe, L'\\');
    if (!slash) return false;
    *slash = L'\0';
    wchar_t folder[WIDE_PATH_SIZE];
    if (folderWritable(exe)) {
        std::wcscpy(folder, exe);
    } else {
        wchar_t data[WIDE_PATH_SIZE];
        char utf8[sizeof datafile];
        if (std::swprintf(data, WIDE_PATH_SIZE, L"%ls\\%hs", exe, DATAFILE_NAME) < 0 ||
            !utf8Path(data, utf8, sizeof utf8) || !appDataFolder(folder))
            return false;
        std::snprintf(datafile, sizeof datafile, "%s", utf8);
    }
    if (!SetCurrentDirectoryW(folder)) return false;
    // Allegro looks for allegro.cfg where ALLEGRO points (and beside the exe).
    _wputenv_s(L"ALLEGRO", folder);
    writeDefaultConfig();
    return true;
}

const char* datafilePath() {
    return datafile;
}

void showStartupFailure(const char* text) {
    wchar_t wide[512];
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 512) <= 0) return;
    MessageBoxW(nullptr, wide, L"Zarnok", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

bool windowedDriver(int card) {
    return card == GFX_AUTODETECT_WINDOWED || card == GFX_DIRECTX_WIN || card == GFX_GDI ||
           card == GFX_DIRECTX_OVL;
}
