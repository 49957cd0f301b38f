# Zarnok: `make play` to build and start the game, `make test` to build and run every test.
# Both install any missing Debian packages first (play only those the game needs) and rebuild
# only what changed.

BUILD      ?= build
CROSS_DIR  ?= $(BUILD)-cross
PLAY_BUILD ?= build-play
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
DIST_DIR   ?= build-dist
DEB_DIR    ?= build-deb
WIN_BUILD  ?= build-win
RUN_DIR    ?= run
JOBS       ?= $(shell nproc)
# How the builds get their jobs: -j JOBS each, except under make test, where they share one pool
# of JOBS slots (make's jobserver) so that the builds side by side do not overload the machine.
BUILD_JOBS ?= -j $(JOBS)
# ctest's tests at once in each phase: one a core, and four at least, since the end-to-end
# tests mostly wait for the game (which runs paced).
TEST_JOBS  ?= $(shell echo $$(( $(JOBS) < 4 ? 4 : $(JOBS) )))
CMAKE_ARGS ?=
PLAY_ARGS  ?=
VERSION    := $(shell awk '/^project/ { print $$3 }' CMakeLists.txt)
TARBALL    := $(DIST_DIR)/zarnok-$(VERSION).tar.gz

.PHONY: all deps test-deps build play test unit-test sanitize-test fuzz-test bench sheet clean \
	figures journey-win screenshots dist deb goldens golden-replays fuzz-datafile \
	datobject-run windows test-phases main-test package-test sanitize-build fuzz-build \
	fuzz-runs fuzz-topten fuzz-recording cross-test

all: build

# What building and running the game needs; test-deps adds the tools of the tests and the package.
deps:
	@./scripts/install-deps.sh game

test-deps:
	@./scripts/install-deps.sh test

build: test-deps
	+@$(call quiet,build) sh -c 'cmake -S . -B $(BUILD) $(CMAKE_ARGS) >/dev/null && \
		cmake --build $(BUILD) $(BUILD_JOBS)'

# For players: the display first, then only the game's packages, only the game and its
# datafile (in a build directory of its own, without the tests), the build's chatter in a log.
# PLAY_ARGS go to the game (scripts/play.sh starts it in a window unless given --fullscreen).
play:
	@if [ -z "$${DISPLAY:-}" ]; then \
		echo "Zarnok needs an X display. Without one, run it as: xvfb-run -a make play" >&2; \
		exit 1; fi
	@./scripts/install-deps.sh game
	@echo "Building the game in $(PLAY_BUILD)/ (a minute or two the first time)..."
	@mkdir -p $(PLAY_BUILD)
	@{ cmake -S . -B $(PLAY_BUILD) -DZARNOK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) && \
		cmake --build $(PLAY_BUILD) -j $(JOBS) --target zarnok; } >$(PLAY_BUILD)/build.log 2>&1 || \
		{ tail -n 25 $(PLAY_BUILD)/build.log; \
		  echo "The build failed; its whole log is $(PLAY_BUILD)/build.log" >&2; exit 1; }
	@echo "Starting Zarnok from $(RUN_DIR)/"
	@./scripts/play.sh $(PLAY_BUILD) $(RUN_DIR) $(PLAY_ARGS)

# Everything: the build's tests (unit, end-to-end), the package built, unpacked and started, the
# sanitizer build's tests and the fuzzers. The phases run side by side, each in its own build
# folder, their compilers sharing JOBS slots; each phase's output shows when it ends. A failed
# phase fails make test, the others still run to their end. At the end: each step's time and
# the slowest tests (scripts/test_summary.py).
#
# A new phase joins with `TEST_PHASES += its-target`: a target that builds what it needs in a
# folder of its own and runs its checks, each step as `$(call timed,NAME) COMMAND` so that it
# shows in the summary, ctest with -j $(TEST_JOBS) and `$(call junit,NAME)` so that its tests
# count among the slowest. Tests that need the machine to themselves take a RESOURCE_LOCK.
TEST_PHASES = main-test package-test sanitize-test fuzz-test
TEST_PHASES += cross-test
TEST_TIMES ?=
# Each running phase holds one of make's slots itself; the compilers share the JOBS beside them.
TEST_SLOTS = $(shell echo $$(( $(JOBS) + $(words $(TEST_PHASES)) )))
TEST_SYNC  ?= -O
timed = $(if $(TEST_TIMES),$(CURDIR)/scripts/timed.sh $(TEST_TIMES) "$(1)")
# The same with the step's output kept in a log, shown only when the step fails (the builds).
quiet = $(if $(TEST_TIMES),$(CURDIR)/scripts/timed.sh $(TEST_TIMES) "$(1)" --log)
junit = $(if $(TEST_TIMES),--output-junit $(TEST_TIMES)/$(1).xml)

# The builds of make test compile through ccache (the user's own, ~/.cache/ccache unless set
# otherwise), so a second run, or a clean clone beside one that ran, compiles only what changed:
# paths under this folder are hashed relative to it and the folder itself is left out, so clones
# share the cache (an object compiled with -g in another clone names that clone's folder as where
# it was compiled). CMake takes the launcher from the environment when it first configures a
# folder; CCACHE_DISABLE=1 turns ccache off.
CCACHE := $(shell command -v ccache 2>/dev/null)
test: export CMAKE_C_COMPILER_LAUNCHER = $(CCACHE)
test: export CMAKE_CXX_COMPILER_LAUNCHER = $(CCACHE)
test: export CCACHE_BASEDIR = $(CURDIR)
test: export CCACHE_NOHASHDIR = 1
# A miss then runs the compiler alone: ccache reads the headers from the compiler's own -MD list
# instead of preprocessing each file a second time (5% of a cold build's compile time).
test: export CCACHE_DEPEND = 1
# The package build runs with a HOME of its own (debhelper's): the cache is named outright.
test: export CCACHE_DIR = $(if $(CCACHE),$(shell $(CCACHE) -k cache_dir))
test: test-deps
	@rm -rf $(BUILD)-times && mkdir -p $(BUILD)-times
	+@$(MAKE) --no-print-directory -k -j $(TEST_SLOTS) $(TEST_SYNC) BUILD_JOBS= \
		TEST_TIMES=$(abspath $(BUILD)-times) test-phases; status=$$?; \
		python3 scripts/test_summary.py $(BUILD)-times; exit $$status

test-phases: $(TEST_PHASES)

# The game on arm64, armhf and i386 (Debian's cross compilers and packages; qemu-user, i386 on
# the kernel itself) and on amd64 with -O3 -march=native and with clang: every unit test, the
# golden recordings and the long games this build records must pass in each
# (scripts/cross-test.sh; sysroots, builds and results/report.md in CROSS_DIR).
cross-test: build
	+@$(call timed,cross builds) ./scripts/cross-test.sh $(BUILD) $(CROSS_DIR)

# The main build's tests but the package's, which waits for the package.
main-test: build
	@$(call timed,main tests) ctest --test-dir $(BUILD) -j $(TEST_JOBS) --output-on-failure \
		-LE package $(call junit,main)

package-test: build deb
	@$(call timed,package test) env ZARNOK_DEB_DIR=$(abspath $(DEB_DIR)) ctest --test-dir $(BUILD) \
		--output-on-failure -L package $(call junit,package)

# The quick inner loop: builds only the unit tests (and the datafile they read) and runs them.
# GTEST_FILTER narrows them, e.g. make unit-test GTEST_FILTER='OptionsTest.*'.
GTEST_FILTER ?= *
unit-test: test-deps
	@cmake -S . -B $(BUILD) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target zarnok_unit
	@$(BUILD)/tests/zarnok_unit --gtest_filter='$(GTEST_FILTER)'

# The unit tests, the datafile mutations and the display-switch stress under AddressSanitizer
# and UBSan: only what those tests run is built, at -O1 (the sanitizers' own advice; their
# -O2 compiles take twice as long as a plain build's and the tests gain little from it), with
# line tables only (-g1: a report still names file and line; full -g cost 15-20% more).
SANITIZE_TARGETS = zarnok zarnok_unit zarnok_datmutate
SANITIZE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO='-O1 -g1 -DNDEBUG' \
	-DCMAKE_C_FLAGS_RELWITHDEBINFO='-O1 -g1 -DNDEBUG'
sanitize-test: sanitize-build
	@$(call timed,sanitizer tests) ctest --test-dir $(ASAN_BUILD) -j $(TEST_JOBS) \
		--output-on-failure -L sanitize $(call junit,sanitize)

sanitize-build: test-deps
	+@$(call quiet,sanitizer build) sh -c "cmake -S . -B $(ASAN_BUILD) \
		-DZARNOK_SANITIZE=ON $(SANITIZE_FLAGS) $(CMAKE_ARGS) >/dev/null && \
		cmake --build $(ASAN_BUILD) $(BUILD_JOBS) --target $(SANITIZE_TARGETS)"

# The source tarball: every file under version control (and new ones not ignored), in
# zarnok-VERSION/. It builds on its own: make deb builds the package from it.
dist: $(TARBALL)

SOURCE_FILES := $(shell ./scripts/source-files.sh 2>/dev/null)
$(TARBALL): $(SOURCE_FILES)
	@./scripts/dist.sh $(VERSION) $(DIST_DIR)

# The Windows zip, $(WIN_BUILD)/zarnok-VERSION-windows-x86_64.zip: Allegro and DUMB cross-built
# with mingw-w64 from Debian's source packages (kept in $(WIN_BUILD) between runs), the game
# linked statically, and this build's datafile as it is (scripts/windows/build.sh).
windows: test-deps
	@cmake -S . -B $(BUILD) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target datafile zarnok_icon
	@JOBS=$(JOBS) ./scripts/windows/build.sh $(WIN_BUILD) $(BUILD)

# The Debian package, built with debhelper from the unpacked tarball (so the tarball is checked
# too) and passed through lintian, which must report no errors. DEB_ENV is put before the build,
# e.g. DEB_ENV="PATH=/usr/lib/ccache:$$PATH".
DEB_ENV ?=
DEB_STAMP := $(DEB_DIR)/.built-$(VERSION)
deb: $(DEB_STAMP)

$(DEB_STAMP): $(TARBALL) | test-deps
	@rm -rf $(DEB_DIR) && mkdir -p $(DEB_DIR)
	@tar -xzf $(TARBALL) -C $(DEB_DIR)
	@echo "Building the package in $(DEB_DIR)/ (log: $(DEB_DIR)/build.log)..."
	@cd $(DEB_DIR)/zarnok-$(VERSION) && $(call timed,package build) env \
		DEB_BUILD_OPTIONS="parallel=$(JOBS) $${DEB_BUILD_OPTIONS:-}" $(DEB_ENV) \
		nice dpkg-buildpackage -b -us -uc >../build.log 2>&1 || \
		{ tail -n 30 $(DEB_DIR)/build.log; exit 1; }
	@$(call timed,lintian) lintian --fail-on error --tag-display-limit 0 \
		$(DEB_DIR)/zarnok_$(VERSION)_*.deb
	@ls $(DEB_DIR)/*.deb
	@touch $@

# The file fuzzers (libFuzzer, clang, ASan+UBSan), each a short run: the top-ten file and the
# recording reader from their committed seed corpora, the datafile objects from the real
# datafile's objects (written out by zarnok_datmutate). New inputs go to $(FUZZ_BUILD)/, never
# into the repository. The targets work in temporary directories of their own, so paths are
# absolute. FUZZ_SECONDS sets the length of each run; the datafile builder runs under ASan
# there, so its leaks at exit are not reported. The recording and datafile-object runs count an
# input that runs for more than 10 seconds as a hang.
# The three runs go side by side: each is one process for FUZZ_SECONDS, in $(FUZZ_BUILD)/ (DUMB
# notes what it finds odd in a module into dupentry.txt in the working directory).
FUZZ_DIR := $(abspath $(FUZZ_BUILD))
FUZZ_SECONDS ?= 15
fuzz-test: fuzz-build
	+@$(call timed,fuzz runs) $(MAKE) --no-print-directory -j 3 fuzz-runs

fuzz-runs: fuzz-topten fuzz-recording datobject-run

# Line tables only, as the sanitizer build: what a finding's report needs.
FUZZ_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
	-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG"
fuzz-build: test-deps
	+@$(call quiet,fuzzer build) sh -c 'CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) \
		-DZARNOK_FUZZ=ON $(FUZZ_FLAGS) $(CMAKE_ARGS) >/dev/null && ASAN_OPTIONS=detect_leaks=0 nice \
		cmake --build $(FUZZ_BUILD) $(BUILD_JOBS) \
		--target topten_fuzz recording_fuzz datobject_fuzz zarnok_datmutate'

fuzz-topten:
	@mkdir -p $(FUZZ_BUILD)/corpus
	@cd $(FUZZ_DIR) && tests/fuzz/topten_fuzz -max_len=1024 -max_total_time=$(FUZZ_SECONDS) \
		-print_final_stats=1 -artifact_prefix=$(abspath $(FUZZ_BUILD))/ \
		$(abspath $(FUZZ_BUILD)/corpus) $(abspath tests/fuzz/corpus)

fuzz-recording:
	@mkdir -p $(FUZZ_BUILD)/corpus-recording
	@cd $(FUZZ_DIR) && tests/fuzz/recording_fuzz -max_len=8192 -timeout=10 \
		-max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		-artifact_prefix=$(abspath $(FUZZ_BUILD))/recording- \
		$(abspath $(FUZZ_BUILD)/corpus-recording) $(abspath tests/fuzz/recording_corpus)

# The datafile-object fuzzer alone, for long runs: FUZZ_SECONDS=3600 make fuzz-datafile.
fuzz-datafile: fuzz-build
	@$(MAKE) --no-print-directory datobject-run

# The whole music module is a seed, so inputs may be as long as it.
datobject-run:
	@mkdir -p $(FUZZ_BUILD)/datobject-corpus $(FUZZ_BUILD)/datobject-seeds
	@cd $(FUZZ_DIR) && ASAN_OPTIONS=detect_leaks=0 tests/datafile/zarnok_datmutate \
		ZRNKDAT2.DAT corpus $(abspath $(FUZZ_BUILD)/datobject-seeds)
	@cd $(FUZZ_DIR) && ASAN_OPTIONS=detect_leaks=0 tests/fuzz/datobject_fuzz -max_len=500000 \
		-timeout=10 -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		-artifact_prefix=$(abspath $(FUZZ_BUILD))/datobject- \
		$(abspath $(FUZZ_BUILD)/datobject-corpus) $(abspath $(FUZZ_BUILD)/datobject-seeds)

bench: build
	@if [ -x $(BUILD)/tests/bench/zarnok_bench ]; then $(BUILD)/tests/bench/zarnok_bench; else echo "no benchmarks built"; fi

# Start-up time, peak memory, frames per second in a busy wave, datafile size (scripts/measure.py);
# the pointer-to-picture latency in a game and in the menu (scripts/latency_figure.py), the CPU
# from start to the first picture (scripts/startup_cpu.py) and the main thread's CPU in the menu,
# a busy wave and switched away (scripts/cpu_figures.py), all paced, at scale 2.
# With FIGURES_BESIDE=PROGRAM (an installed Allegro 4 game, e.g. /usr/games/alex4 from Debian's
# alex4, which nothing else needs), the same figures in one run beside that game, alternating
# three rounds each (scripts/side_by_side_figures.py).
FIGURES_BESIDE ?=
figures: build
ifeq ($(FIGURES_BESIDE),)
	@python3 scripts/measure.py $(BUILD)
	@python3 scripts/latency_figure.py $(BUILD) --pacing
	@python3 scripts/latency_figure.py $(BUILD) --pacing --menu
	@python3 scripts/startup_cpu.py $(BUILD)
	@python3 scripts/cpu_figures.py $(BUILD) --pacing
else
	@python3 scripts/side_by_side_figures.py $(BUILD) --other $(FIGURES_BESIDE) --rounds 3
endif

# The won game: the automatic player through all 30 waves on easy; long, so on demand only.
journey-win: build
	@python3 scripts/journey_win.py $(BUILD)

# The README's pictures (docs/), taken from the real game.
screenshots: build
	@python3 scripts/screenshots.py $(BUILD)

# Golden pictures: writes tests/golden/*.png anew where the screens now differ, and for each a
# side-by-side picture (golden, now, differing pixels in white) in $(BUILD)/golden-diff.
# Only for a change to a picture that is meant: look at the pictures, then commit them.
goldens: build
	@rm -rf $(BUILD)/golden-diff
	@ZARNOK_GOLDEN_RENEW=1 $(BUILD)/tests/zarnok_unit --gtest_filter='*Golden*' --gtest_brief=1
	@git status --short tests/golden
	@if [ -d $(BUILD)/golden-diff ]; then echo "review: $(BUILD)/golden-diff"; fi

sheet: build
	@cmake --build $(BUILD) --target sheet

clean:
	rm -rf $(BUILD) $(BUILD)-times $(CROSS_DIR) $(PLAY_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DIST_DIR) \
		$(DEB_DIR) $(WIN_BUILD)

# The golden recordings of tests/replays/golden, recorded anew by scripted players. On purpose
# only: the unit test says which checkpoint and which part of the world changed; name that in the
# commit that renews them.
golden-replays: build
	@cmake --build $(BUILD) -j $(JOBS) --target make_replays
	@$(BUILD)/tests/replays/make_replays tests/replays/golden
