#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datmutations.h"
#include "frame/datacheck.h"
#include "frame/objects.h"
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
    if (length > 0) std::fwrite(bytes.data(), 1, length, f); // an empty vector has no data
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

// The datafile taken apart once for the object-level cases.
const std::vector<datrepack::Object>& realObjects() {
    static std::vector<datrepack::Object> objects = [] {
        datrepack::Bytes plain;
        std::vector<datrepack::Object> o;
        if (!datrepack::readPlain(ZARNOK_TEST_DATAFILE, DATAFILE_PASSWORD, plain) ||
            !datrepack::parse(plain, o))
            o.clear();
        return o;
    }();
    return objects;
}

// Repacks `objects` under the password and runs start-up's checks on it: the pass over the
// objects before loading, then (only when that passed) the load and the object map check.
enum class Verdict { RefusedBefore, RefusedAfter, Loaded, Crashed };
// The check runs in a child process: without it, a damaged file crashes (or hangs) the loader,
// and that must fail one case, not stop the whole run.
Verdict startupVerdict(const std::vector<datrepack::Object>& objects) {
    std::vector<char> none;
    std::string path = writeTemp(none, 0);
    EXPECT_TRUE(
        datrepack::writePacked(path.c_str(), DATAFILE_PASSWORD, datrepack::serialize(objects)));
    pid_t pid = fork();
    if (pid == 0) {
        alarm(30);
        if (!datafileIntact(path.c_str(), DATAFILE_PASSWORD)) _exit(0);
        packfile_password(DATAFILE_PASSWORD);
        DATAFILE* d = load_datafile(path.c_str());
        packfile_password(nullptr);
        const bool matches = datafileMatchesObjectMap(d);
        if (d) unload_datafile(d);
        _exit(matches ? 2 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::remove(path.c_str());
    if (!WIFEXITED(status)) return Verdict::Crashed;
    switch (WEXITSTATUS(status)) {
    case 0:
        return Verdict::RefusedBefore;
    case 1:
        return Verdict::RefusedAfter;
    case 2:
        return Verdict::Loaded;
    default:
        return Verdict::Crashed;
    }
}

// Each of these crashed or hung the game before; now start-up refuses every one.
TEST(DatafileObjects, DamagedObjectsAreRefused) {
    for (const auto& c : datmutations::namedCases()) {
        auto objects = realObjects();
        c.apply(objects);
        const Verdict v = startupVerdict(objects);
        EXPECT_TRUE(v == Verdict::RefusedBefore || v == Verdict::RefusedAfter)
            << c.name << ": verdict " << static_cast<int>(v);
    }
}

TEST(DatafileObjects, TheRealObjectsPassBothChecks) {
    ASSERT_EQ(static_cast<size_t>(OBJ_COUNT), realObjects().size());
    EXPECT_EQ(Verdict::Loaded, startupVerdict(realObjects()));
    for (size_t i = 0; i < realObjects().size(); ++i) {
        const auto& o = realObjects()[i];
        EXPECT_TRUE(objectBodySane(o.type, o.body.data(), o.body.size()))
            << "object " << i << " " << datrepack::typeName(o.type);
    }
}

// Damage the game can live with still loads: the check refuses what breaks, not what differs.
TEST(DatafileObjects, HarmlessChangesStillLoad) {
    struct Case {
        const char* what;
        void (*apply)(std::vector<datrepack::Object>&);
    } cases[] = {
        {"pixels of a picture", [](auto& o) { o[129].body[5000] ^= 0xFF; }},
        {"samples of a sound", [](auto& o) { o[237].body.back() ^= 0x55; }},
        {"a palette entry",
         [](auto& o) { o[datmutations::findByType(o, DAT_PALETTE)].body[40] = 7; }},
        {"a sprite of another size",
         [](auto& o) {
             auto& b = o[38].body;
             b.resize(6 + 3 * 2);
             datmutations::setBe16(b, 2, 3);
             datmutations::setBe16(b, 4, 2);
         }},
    };
    for (const Case& c : cases) {
        auto objects = realObjects();
        c.apply(objects);
        EXPECT_EQ(Verdict::Loaded, startupVerdict(objects)) << c.what;
    }
}

// The per-object look at the bytes, case by case around the real objects.
TEST(DatafileObjects, ObjectHeadersAreChecked) {
    const auto& real = realObjects();
    ASSERT_FALSE(real.empty());
    auto changed = [&](int index, auto edit) {
        datrepack::Bytes b = real[index].body;
        edit(b);
        return b;
    };
    const int music = datmutations::findByType(real, datmutations::DAT_IT);
    const int palette = datmutations::findByType(real, DAT_PALETTE);
    struct Case {
        const char* what;
        long type;
        datrepack::Bytes body;
        bool sane;
    };
    const Case cases[] = {
        {"bitmap one byte short", DAT_BITMAP, changed(3, [](auto& b) { b.pop_back(); }), false},
        {"bitmap one byte long", DAT_BITMAP, changed(3, [](auto& b) { b.push_back(0); }), false},
        {"bitmap of depth 16", DAT_BITMAP,
         changed(3, [](auto& b) { datmutations::setBe16(b, 0, 16); }), false},
        {"bitmap of width 0", DAT_BITMAP,
         changed(3, [](auto& b) { datmutations::setBe16(b, 2, 0); }), false},
        {"bitmap header cut", DAT_BITMAP, datrepack::Bytes{0, 8, 0}, false},
        {"font with no ranges", DAT_FONT, datrepack::Bytes{0, 0, 0, 0}, false},
        {"font range of depth 1", DAT_FONT, changed(20, [](auto& b) { b[4] = 1; }), false},
        {"font one byte short", DAT_FONT, changed(20, [](auto& b) { b.pop_back(); }), false},
        {"font with a range backwards", DAT_FONT, changed(20, [](auto& b) { b[8] = 0xFF; }), false},
        {"sample of 12 bits", DAT_SAMPLE,
         changed(235, [](auto& b) { datmutations::setBe16(b, 0, 12); }), false},
        {"sample one byte short", DAT_SAMPLE, changed(235, [](auto& b) { b.pop_back(); }), false},
        {"sample of length 0", DAT_SAMPLE, datrepack::Bytes{0, 8, 0x2B, 0x11, 0, 0, 0, 0}, false},
        {"palette of 1020 bytes", DAT_PALETTE, changed(palette, [](auto& b) { b.resize(1020); }),
         false},
        {"module without its mark", datmutations::DAT_IT,
         changed(music, [](auto& b) { b[0] = 'X'; }), false},
        {"module cut after its header", datmutations::DAT_IT,
         changed(music, [](auto& b) { b.resize(0xC0); }), false},
        {"module with a pattern past its end", datmutations::DAT_IT,
         changed(music, datmutations::breakModulePattern), false},
        {"module playing a missing pattern", datmutations::DAT_IT,
         changed(music, [](auto& b) { b[0xC0] = 200; }), false},
        {"module with 300 samples", datmutations::DAT_IT,
         changed(music,
                 [](auto& b) {
                     b[0x24] = 0x2C;
                     b[0x25] = 1;
                 }),
         false},
        {"module cut in its sample data", datmutations::DAT_IT,
         changed(music, [](auto& b) { b.pop_back(); }), false},
        {"plain data of any kind", DAT_DATA, datrepack::Bytes{1, 2, 3}, true},
        {"a type Allegro loads its own way", DAT_MIDI, datrepack::Bytes(40, 0), false},
        {"a nested datafile", DAT_FILE, datrepack::Bytes{0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sane, objectBodySane(c.type, c.body.data(), c.body.size())) << c.what;
    }
}

} // namespace
