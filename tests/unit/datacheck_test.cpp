#include <gtest/gtest.h>

#include <aldumb.h>

#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datmutations.h"
#include "frame/datacheck.h"
#include "frame/datafile_load.h"
#include "frame/objects.h"
#include "music/module_load.h"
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

// The load from the bytes read once refuses what the check refuses.
TEST(DatafileCheck, TheLoadFromOneReadRefusesWhatTheCheckRefuses) {
    std::vector<char> whole = readAll(ZARNOK_TEST_DATAFILE);
    ASSERT_GT(whole.size(), 4096u);
    EXPECT_EQ(nullptr, loadIntactDatafile(ZARNOK_TEST_DATAFILE, "Wr0ngP"));
    EXPECT_EQ(nullptr, loadIntactDatafile("/nonexistent/ZRNKDAT2.DAT", DATAFILE_PASSWORD));
    for (size_t length : {size_t{0}, size_t{20}, whole.size() / 2, whole.size() - 1}) {
        std::string path = writeTemp(whole, length);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(nullptr, loadIntactDatafile(path.c_str(), DATAFILE_PASSWORD)) << length;
        std::remove(path.c_str());
    }
}

bool sameBytes(const void* a, const void* b, size_t n) {
    return std::memcmp(a, b, n) == 0;
}

// Whether two loaded objects of the same type hold the same thing.
bool sameObject(const DATAFILE& a, const DATAFILE& b) {
    if (a.type != b.type || a.size != b.size) return false;
    if (std::strcmp(get_datafile_property(&a, DAT_NAME), get_datafile_property(&b, DAT_NAME)))
        return false;
    switch (a.type) {
    case DAT_BITMAP: {
        BITMAP* x = static_cast<BITMAP*>(a.dat);
        BITMAP* y = static_cast<BITMAP*>(b.dat);
        if (x->w != y->w || x->h != y->h || bitmap_color_depth(x) != bitmap_color_depth(y))
            return false;
        for (int row = 0; row < x->h; row++)
            if (!sameBytes(x->line[row], y->line[row], x->w)) return false;
        return true;
    }
    case DAT_SAMPLE: {
        SAMPLE* x = static_cast<SAMPLE*>(a.dat);
        SAMPLE* y = static_cast<SAMPLE*>(b.dat);
        return x->bits == y->bits && x->stereo == y->stereo && x->freq == y->freq &&
               x->len == y->len && x->priority == y->priority && x->loop_start == y->loop_start &&
               x->loop_end == y->loop_end && x->param == y->param &&
               sameBytes(x->data, y->data, x->len * (x->bits / 8) * (x->stereo ? 2 : 1));
    }
    case DAT_FONT: {
        // The same glyphs: every character of the game's range drawn the same.
        FONT* x = static_cast<FONT*>(a.dat);
        FONT* y = static_cast<FONT*>(b.dat);
        BITMAP* px = create_bitmap(96, 96);
        BITMAP* py = create_bitmap(96, 96);
        bool same = true;
        for (int c = 32; c < 256 && same; c++) {
            char text[8];
            usetc(text + usetc(text, c), 0);
            same = text_length(x, text) == text_length(y, text) && text_height(x) == text_height(y);
            clear_bitmap(px);
            clear_bitmap(py);
            textout_ex(px, x, text, 0, 0, 255, -1);
            textout_ex(py, y, text, 0, 0, 255, -1);
            for (int row = 0; row < 96 && same; row++)
                same = sameBytes(px->line[row], py->line[row], 96);
        }
        destroy_bitmap(px);
        destroy_bitmap(py);
        return same;
    }
    default: // palettes, the module and plain data: their bytes
        return sameBytes(a.dat, b.dat, a.size);
    }
}

// Start-up's load from the checked bytes gives what Allegro's own load_datafile gives.
TEST(DatafileCheck, TheLoadFromOneReadGivesWhatLoadDatafileGives) {
    DATAFILE* once = loadIntactDatafile(ZARNOK_TEST_DATAFILE, DATAFILE_PASSWORD);
    packfile_password(DATAFILE_PASSWORD);
    DATAFILE* twice = load_datafile(ZARNOK_TEST_DATAFILE);
    packfile_password(nullptr);
    ASSERT_NE(nullptr, once);
    ASSERT_NE(nullptr, twice);
    EXPECT_TRUE(datafileMatchesObjectMap(once));
    int i = 0;
    for (; once[i].type != DAT_END && twice[i].type != DAT_END; i++)
        EXPECT_TRUE(sameObject(once[i], twice[i])) << "object " << i;
    EXPECT_EQ(once[i].type, twice[i].type) << "the lists end apart";
    EXPECT_EQ(OBJ_COUNT, i);
    unload_datafile(once);
    unload_datafile(twice);
}

// With the music's loader registered, as start-up registers it when there is sound, the music
// object loaded from the one read plays as the one load_datafile gives with DUMB's own quick
// loader. In a child process: the registration cannot be undone.
TEST(DatafileCheck, TheMusicLoadedFromOneReadPlaysAsLoadDatafilesDoes) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        registerMusicLoader();
        DATAFILE* once = loadIntactDatafile(ZARNOK_TEST_DATAFILE, DATAFILE_PASSWORD);
        dumb_register_dat_it_quick(DUMB_DAT_IT);
        packfile_password(DATAFILE_PASSWORD);
        DATAFILE* twice = load_datafile(ZARNOK_TEST_DATAFILE);
        packfile_password(nullptr);
        if (!once || !twice) _exit(3);
        DUH* a = static_cast<DUH*>(once[OBJ_MUSIC].dat);
        DUH* b = static_cast<DUH*>(twice[OBJ_MUSIC].dat);
        if (!a || !b) _exit(4);
        DUH_SIGRENDERER* ra = duh_start_sigrenderer(a, 0, 2, 0);
        DUH_SIGRENDERER* rb = duh_start_sigrenderer(b, 0, 2, 0);
        static short pa[2 * 44100], pb[2 * 44100]; // a second of each
        const long na = duh_render(ra, 16, 0, 1.0f, 65536.0f / 44100, 44100, pa);
        const long nb = duh_render(rb, 16, 0, 1.0f, 65536.0f / 44100, 44100, pb);
        bool heard = false;
        for (short v : pa)
            heard = heard || v != 0;
        _exit(na == 44100 && nb == na && heard && std::memcmp(pa, pb, sizeof pa) == 0 ? 0 : 5);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)); // 3: not loaded, 4: no module, 5: plays otherwise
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
        // Loaded as start-up loads it: from the bytes its check read.
        DATAFILE* d = loadIntactDatafile(path.c_str(), DATAFILE_PASSWORD);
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
