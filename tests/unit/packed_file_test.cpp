// The one-loop decoding of a packed file gives exactly what Allegro's packfile reading gives,
// also for files cut short, and leaves every other file to Allegro.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/packed_file.h"
#include "password.h"

namespace {

std::vector<unsigned char> allegroDecoded(const char* path, const char* password) {
    std::vector<unsigned char> out;
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, F_READ_PACKED);
    packfile_password(nullptr);
    if (!f) return out;
    unsigned char block[65536];
    long got;
    while ((got = pack_fread(block, sizeof block, f)) > 0)
        out.insert(out.end(), block, block + got);
    pack_fclose(f);
    return out;
}

std::string writeCut(const char* from, std::size_t length) {
    std::ifstream in(from, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    char name[] = "/tmp/zarnok-packed-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return "";
    const std::size_t n = std::min(length, bytes.size());
    const bool written = n == 0 || write(fd, bytes.data(), n) == static_cast<ssize_t>(n);
    close(fd);
    return written ? name : "";
}

TEST(PackedFile, TheDatafileDecodesAsAllegroDecodesIt) {
    std::vector<unsigned char> mine;
    ASSERT_TRUE(decodePackedFile(ZARNOK_TEST_DATAFILE, DATAFILE_PASSWORD, mine));
    const std::vector<unsigned char> theirs =
        allegroDecoded(ZARNOK_TEST_DATAFILE, DATAFILE_PASSWORD);
    ASSERT_GT(theirs.size(), 100000u);
    EXPECT_TRUE(mine == theirs) << mine.size() << " bytes against " << theirs.size();
}

TEST(PackedFile, AFileCutShortGivesWhatAllegroGives) {
    std::ifstream in(ZARNOK_TEST_DATAFILE, std::ios::binary | std::ios::ate);
    const std::size_t n = static_cast<std::size_t>(in.tellg());
    for (std::size_t length : {std::size_t{4}, std::size_t{5}, std::size_t{6}, std::size_t{777},
                               n / 2, n / 2 + 1, n - 1}) {
        const std::string path = writeCut(ZARNOK_TEST_DATAFILE, length);
        ASSERT_FALSE(path.empty());
        std::vector<unsigned char> mine;
        EXPECT_TRUE(decodePackedFile(path.c_str(), DATAFILE_PASSWORD, mine)) << length;
        EXPECT_TRUE(mine == allegroDecoded(path.c_str(), DATAFILE_PASSWORD)) << length;
        std::remove(path.c_str());
    }
}

// A small file of Allegro's own packing, of runs, repeats and noise, so that groups of eight
// matches and of mixed codes come often, cut at every length.
TEST(PackedFile, ASmallFileCutAnywhereGivesWhatAllegroGives) {
    std::vector<unsigned char> plain;
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    while (plain.size() < 6000) {
        const unsigned kind = next() % 3, length = 1 + next() % 40;
        const unsigned char b = static_cast<unsigned char>(next());
        for (unsigned k = 0; k < length; k++) {
            unsigned char c = b;                                                 // a run
            if (kind == 1) c = static_cast<unsigned char>(next());               // noise
            if (kind == 2 && plain.size() >= 300) c = plain[plain.size() - 300]; // a repeat
            plain.push_back(c);
        }
    }
    char name[] = "/tmp/zarnok-packed-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    packfile_password(DATAFILE_PASSWORD);
    PACKFILE* f = pack_fopen(name, F_WRITE_PACKED);
    packfile_password(nullptr);
    ASSERT_NE(f, nullptr);
    pack_fwrite(plain.data(), static_cast<long>(plain.size()), f);
    pack_fclose(f);
    std::vector<unsigned char> mine;
    ASSERT_TRUE(decodePackedFile(name, DATAFILE_PASSWORD, mine));
    EXPECT_TRUE(mine == plain);
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    const std::size_t n = static_cast<std::size_t>(in.tellg());
    ASSERT_LT(n, plain.size() / 2) << "too little packing to have many matches";
    for (std::size_t length = 4; length <= n; length++) {
        const std::string path = writeCut(name, length);
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(decodePackedFile(path.c_str(), DATAFILE_PASSWORD, mine)) << length;
        EXPECT_TRUE(mine == allegroDecoded(path.c_str(), DATAFILE_PASSWORD)) << length;
        std::remove(path.c_str());
    }
    std::remove(name);
}

TEST(PackedFile, OtherFilesAreLeftToAllegro) {
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(decodePackedFile(ZARNOK_TEST_DATAFILE, "Wr0ngP", bytes));
    EXPECT_FALSE(decodePackedFile(ZARNOK_TEST_DATAFILE, nullptr, bytes));
    EXPECT_FALSE(decodePackedFile("/nonexistent/ZRNKDAT2.DAT", DATAFILE_PASSWORD, bytes));
    const std::string shortFile = writeCut(ZARNOK_TEST_DATAFILE, 3);
    EXPECT_FALSE(decodePackedFile(shortFile.c_str(), DATAFILE_PASSWORD, bytes));
    std::remove(shortFile.c_str());
}

} // namespace
