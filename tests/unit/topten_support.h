#pragma once
// Helpers shared by the top-ten tests: a scratch working directory (so no test ever touches a
// real TOPTEN2.DAT or DEBUG.TXT), the debug log's entries, and file bytes.
#include <allegro.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/debuglog.h"
#include "scores/topten.h"
#include "scratch_dir.h"

namespace topten_test {

using ::ScratchDir;

// Switches the debug log on for the test's lifetime (it writes DEBUG.TXT in the scratch
// directory) and reads back its entries, the texts after " --> ".
class LogCapture {
  public:
    LogCapture() : enabled_(debugLogEnabled), open_(debugLogOpen) {
        debugLogEnabled = true;
        debugLogOpen = true;
        std::remove("DEBUG.TXT");
    }
    ~LogCapture() {
        debugLogEnabled = enabled_;
        debugLogOpen = open_;
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        std::ifstream in("DEBUG.TXT");
        for (std::string line; std::getline(in, line);) {
            auto at = line.find(" --> ");
            out.push_back(at == std::string::npos ? line : line.substr(at + 5));
        }
        in.close();
        std::remove("DEBUG.TXT");
        return out;
    }

  private:
    bool enabled_;
    bool open_;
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
