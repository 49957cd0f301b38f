#pragma once
// A fresh directory under /tmp, made the current one for the object's lifetime, so that the
// files the game writes by bare name (DEBUG.TXT, TOPTEN2.DAT, shot.raw) never land anywhere
// real; it goes afterwards with everything in it.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

class ScratchDir {
  public:
    ScratchDir() : previous_(std::filesystem::current_path()) {
        char templ[] = "/tmp/zarnok-test-XXXXXX";
        if (!mkdtemp(templ)) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = templ;
        std::filesystem::current_path(path_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
