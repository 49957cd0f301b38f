// Damaged datafiles at the object level, repacked under the game's password, put through the
// game's own start-up path (the object check, Allegro's loader, the object map check) and,
// when they load, used: every picture and font drawn, every sample read, the music rendered.
// Each ends refused or loaded and played; a crash or a hang fails the run.
//
//   zarnok_datmutate DATAFILE COUNT [SEED]   COUNT random mutations, one child process each
//   zarnok_datmutate DATAFILE write CASE OUT  one named case written to OUT (for the e2e runs)
//   zarnok_datmutate DATAFILE corpus DIR      seeds for the object fuzzer written to DIR
#include <aldumb.h>
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "datmutations.h"
#include "datobject.h"
#include "datuse.h"
#include "frame/datacheck.h"
#include "frame/objects.h"
#include "password.h"

namespace {

enum Outcome { REFUSED_BEFORE = 10, REFUSED_AFTER = 11, PLAYED = 12 };
constexpr int SECONDS_PER_CASE = 60;

// The game's start-up path on one file; the exit status tells the outcome.
int tryFile(const char* path) {
    if (!datafileIntact(path, DATAFILE_PASSWORD)) return REFUSED_BEFORE;
    packfile_password(DATAFILE_PASSWORD);
    DATAFILE* data = load_datafile(path);
    packfile_password(nullptr);
    if (!datafileMatchesObjectMap(data)) {
        if (data) unload_datafile(data);
        return REFUSED_AFTER;
    }
    datuse::useObjects(data);
    unload_datafile(data);
    return PLAYED;
}

int runOne(const char* path, const std::string& what, int counts[6]) {
    pid_t child = fork();
    if (child == 0) {
        alarm(SECONDS_PER_CASE);
        _exit(tryFile(path));
    }
    int status = 0;
    waitpid(child, &status, 0);
    int outcome = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    switch (outcome) {
    case REFUSED_BEFORE:
        ++counts[0];
        break;
    case REFUSED_AFTER:
        ++counts[1];
        break;
    case PLAYED:
        ++counts[2];
        break;
    default:
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            ++counts[4];
            std::printf("HUNG: %s\n", what.c_str());
        } else {
            ++counts[3];
            std::printf("CRASHED (status %d): %s\n", status, what.c_str());
        }
    }
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATAFILE COUNT [SEED] | DATAFILE write CASE OUT\n",
                     argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    set_color_depth(8);
    dumb_register_dat_it(DUMB_DAT_IT);

    datrepack::Bytes plain;
    std::vector<datrepack::Object> original;
    if (!datrepack::readPlain(argv[1], DATAFILE_PASSWORD, plain) ||
        !datrepack::parse(plain, original)) {
        std::fprintf(stderr, "cannot take %s apart\n", argv[1]);
        return 2;
    }

    if (std::strcmp(argv[2], "corpus") == 0 && argc == 4) {
        // Seeds for the object fuzzer: a kind byte, then the body, for every object but the
        // large pictures (their headers are those of the small ones).
        int written = 0;
        for (std::size_t i = 0; i < original.size(); ++i) {
            const auto& o = original[i];
            const int kind = datobject::kindOf(o.type);
            if (kind < 0 || (o.type == DAT_BITMAP && o.body.size() > 4096)) continue;
            std::string name = std::string(argv[3]) + "/object-" + std::to_string(i);
            std::FILE* f = std::fopen(name.c_str(), "wb");
            if (!f) return 2;
            std::fputc(kind, f);
            std::fwrite(o.body.data(), 1, o.body.size(), f);
            std::fclose(f);
            ++written;
        }
        std::printf("%d seeds in %s\n", written, argv[3]);
        return 0;
    }
    if (std::strcmp(argv[2], "write") == 0) {
        if (argc != 5) return 2;
        for (const auto& c : datmutations::namedCases()) {
            if (c.name != std::string(argv[3])) continue;
            auto objs = original;
            c.apply(objs);
            return datrepack::writePacked(argv[4], DATAFILE_PASSWORD, datrepack::serialize(objs))
                       ? 0
                       : 1;
        }
        std::fprintf(stderr, "no case %s\n", argv[3]);
        return 2;
    }

    const int count = std::atoi(argv[2]);
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 20u;
    char path[] = "/tmp/zarnok-datmutate-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return 2;
    close(fd);

    std::mt19937 rng(seed);
    int counts[6] = {};
    for (int n = 0; n < count; ++n) {
        auto objs = original;
        std::string what = datmutations::mutate(objs, rng);
        // Now and then a second change on top of the first.
        if (rng() % 4 == 0) what += "; " + datmutations::mutate(objs, rng);
        if (!datrepack::writePacked(path, DATAFILE_PASSWORD, datrepack::serialize(objs))) {
            std::fprintf(stderr, "cannot write %s\n", path);
            return 2;
        }
        runOne(path, what, counts);
    }
    std::remove(path);
    std::printf("%d mutations (seed %u): refused before loading %d, refused after loading %d, "
                "loaded and played %d, crashed %d, hung %d\n",
                count, seed, counts[0], counts[1], counts[2], counts[3], counts[4]);
    return counts[3] + counts[4] == 0 ? 0 : 1;
}
