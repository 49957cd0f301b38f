// The window's icon and the pointer kept inside it, on Win32. The class that a taskbar matches
// is the program's own there, so only the icon is set.
#include "frame/desktop_window.h"

#include <allegro.h>
#include <winalleg.h>

namespace {

bool confined = false;
HICON icons[2] = {nullptr, nullptr}; // small and big, made once

// A 32-bit icon from size x size 0xAARRGGBB pixels (the alpha is the mask).
HICON makeIcon(const uint32_t* argb, int size) {
    BITMAPV5HEADER h = {};
    h.bV5Size = sizeof h;
    h.bV5Width = size;
    h.bV5Height = -size; // top-down rows
    h.bV5Planes = 1;
    h.bV5BitCount = 32;
    h.bV5Compression = BI_BITFIELDS;
    h.bV5RedMask = 0x00FF0000;
    h.bV5GreenMask = 0x0000FF00;
    h.bV5BlueMask = 0x000000FF;
    h.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC dc = GetDC(nullptr);
    HBITMAP colour =
        CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, dc);
    if (!colour) return nullptr;
    CopyMemory(bits, argb, static_cast<SIZE_T>(size) * size * 4);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

} // namespace

void dressDesktopWindow(const uint32_t* const* pictures) {
    HWND w = win_get_window();
    if (!w) return;
    // The smallest and the largest of WINDOW_ICON_SIZES: the title bar's and Alt+Tab's.
    constexpr int last = sizeof WINDOW_ICON_SIZES / sizeof WINDOW_ICON_SIZES[0] - 1;
    if (!icons[0]) icons[0] = makeIcon(pictures[0], WINDOW_ICON_SIZES[0]);
    if (!icons[1]) icons[1] = makeIcon(pictures[last], WINDOW_ICON_SIZES[last]);
    if (icons[0]) SendMessage(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons[0]));
    if (icons[1]) SendMessage(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons[1]));
}

void confinePointer(bool on) {
    if (on && !is_windowed_mode()) on = false;
    if (on == confined) return;
    HWND w = win_get_window();
    if (on && w) {
        RECT r;
        GetClientRect(w, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(w, nullptr, corners, 2);
        RECT onScreen = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        confined = ClipCursor(&onScreen) != 0;
    } else {
        ClipCursor(nullptr);
        confined = false;
    }
}

bool pointerConfined() {
    return confined;
}
