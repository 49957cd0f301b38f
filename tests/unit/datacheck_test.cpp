#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/datacheck.h"
#include "password.h"

namespace {

std::vector<char> readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string writeTemp(const std::vector<char>& bytes, size_t length) {
    char name[] = "/tmp/zarnok-dat-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return "";
    FILE* f = fdopen(fd, "wb");
    std::fwrite(bytes.data(), 1, length, f);
    std::fclose(f);
    return name;
}

TEST(DatafileCheck, TheBuiltDatafileIsIntact) {
    EXPECT_TRUE(datafileIntact(ZARNOK_TEST_DATAFILE, DATAFILE_PASSWORD));
}

TEST(DatafileCheck, WrongPasswordMissingFileAndForeignFileFail) {
    EXPECT_FALSE(datafileIntact(ZARNOK_TEST_DATAFILE, "Wr0ngP"));
    EXPECT_FALSE(datafileIntact(ZARNOK_TEST_DATAFILE, nullptr));
    EXPECT_FALSE(datafileIntact("/nonexistent/ZRNKDAT2.DAT", DATAFILE_PASSWORD));
    std::vector<char> text(5000, 'a');
    std::string path = writeTemp(text, text.size());
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(datafileIntact(path.c_str(), DATAFILE_PASSWORD));
    std::remove(path.c_str());
}

// Allegro's loader crashes on these; the check must refuse every one of them.
TEST(DatafileCheck, EveryTruncationIsRefused) {
    std::vector<char> whole = readAll(ZARNOK_TEST_DATAFILE);
    ASSERT_GT(whole.size(), 4096u);
    const size_t n = whole.size();
    for (size_t length :
         {size_t{0}, size_t{3}, size_t{20}, size_t{1000}, n / 3, n / 2, n - 320, n - 1}) {
        std::string path = writeTemp(whole, length);
        ASSERT_FALSE(path.empty());
        EXPECT_FALSE(datafileIntact(path.c_str(), DATAFILE_PASSWORD)) << "length " << length;
        std::remove(path.c_str());
    }
}

} // namespace
