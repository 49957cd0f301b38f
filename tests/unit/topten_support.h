#pragma once
// Helpers shared by the top-ten tests: a scratch working directory (so no test ever touches a
// real TOPTEN2.DAT) and a left button that keeps clicking while a screen waits for it.
#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "scores/topten.h"

namespace topten_test {

class ScratchDir {
  public:
    ScratchDir() {
        previous_ = std::filesystem::current_path();
        char templ[] = "/tmp/zarnok-topten-XXXXXX";
        path_ = mkdtemp(templ);
        std::filesystem::current_path(path_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Toggles mouse_b so that waitForClick sees a full press and release whenever it looks.
class Clicker {
  public:
    Clicker()
        : thread_([this] {
              while (!stop_) {
                  mouse_b = 1;
                  std::this_thread::sleep_for(std::chrono::milliseconds(3));
                  mouse_b = 0;
                  std::this_thread::sleep_for(std::chrono::milliseconds(3));
              }
          }) {}
    ~Clicker() {
        stop_ = true;
        thread_.join();
        mouse_b = 0;
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

inline std::vector<unsigned char> readBytes(const char* path) {
    std::vector<unsigned char> bytes;
    if (std::FILE* f = std::fopen(path, "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

inline void writeBytes(const char* path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline void setRow(TopTenEntry& row, const char* name, int score, int difficulty, float ratio,
                   int wave) {
    std::snprintf(row.name, sizeof row.name, "%s", name);
    row.score = score;
    row.difficulty = difficulty;
    row.hitRatio = ratio;
    row.wave = wave;
}

} // namespace topten_test
