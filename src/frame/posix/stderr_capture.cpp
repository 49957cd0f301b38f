#include "frame/stderr_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {
int savedStderr = -1;
FILE* held = nullptr;
} // namespace

bool beginStderrCapture() {
    if (held) return false;
    held = std::tmpfile();
    if (!held) return false;
    std::fflush(stderr);
    savedStderr = dup(STDERR_FILENO);
    if (savedStderr < 0 || dup2(fileno(held), STDERR_FILENO) < 0) {
        if (savedStderr >= 0) close(savedStderr);
        savedStderr = -1;
        std::fclose(held);
        held = nullptr;
        return false;
    }
    return true;
}

void endStderrCapture(void (*line)(const char* text)) {
    if (!held) return;
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    savedStderr = -1;
    std::rewind(held);
    char text[512];
    while (std::fgets(text, sizeof text, held)) {
        text[std::strcspn(text, "\r\n")] = '\0';
        if (text[0]) line(text);
    }
    std::fclose(held);
    held = nullptr;
}
