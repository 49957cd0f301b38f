# Zarnok: `make play` to build and start the game, `make test` to build and run every test.
# Both install any missing Debian packages first and rebuild only what changed.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
RUN_DIR    ?= run
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build play test unit-test sanitize-test fuzz-test bench sheet clean figures \
	journey-win screenshots goldens golden-replays

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@./scripts/play.sh $(BUILD) $(RUN_DIR)

test: build
	@cd $(BUILD) && ctest --output-on-failure
	@cmake -S . -B $(ASAN_BUILD) -DZARNOK_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -L sanitize
	@$(MAKE) --no-print-directory fuzz-test

# The file fuzzers (libFuzzer, clang, ASan+UBSan): the top-ten table and the recording reader,
# each a short run from its committed seed corpus. New inputs go to $(FUZZ_BUILD)/corpus*, never
# into the repository. The targets work in temporary directories of their own, so paths are
# absolute. FUZZ_SECONDS sets the length of each run; the datafile builder runs under ASan there,
# so its leaks at exit are not reported.
FUZZ_SECONDS ?= 15
fuzz-test: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DZARNOK_FUZZ=ON $(CMAKE_ARGS) >/dev/null
	@ASAN_OPTIONS=detect_leaks=0 cmake --build $(FUZZ_BUILD) -j $(JOBS) --target topten_fuzz recording_fuzz
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/corpus-recording
	@$(FUZZ_BUILD)/tests/fuzz/topten_fuzz -max_len=1024 -max_total_time=$(FUZZ_SECONDS) \
		-print_final_stats=1 -artifact_prefix=$(abspath $(FUZZ_BUILD))/ \
		$(abspath $(FUZZ_BUILD)/corpus) $(abspath tests/fuzz/corpus)
	@$(FUZZ_BUILD)/tests/fuzz/recording_fuzz -max_len=8192 -timeout=10 \
		-max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		-artifact_prefix=$(abspath $(FUZZ_BUILD))/recording- \
		$(abspath $(FUZZ_BUILD)/corpus-recording) $(abspath tests/fuzz/recording_corpus)

bench: build
	@if [ -x $(BUILD)/tests/bench/zarnok_bench ]; then $(BUILD)/tests/bench/zarnok_bench; else echo "no benchmarks built"; fi

# Start-up time, peak memory, frames per second in a busy wave, datafile size (scripts/measure.py).
figures: build
	@python3 scripts/measure.py $(BUILD)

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

# The golden recordings of tests/replays/golden, recorded anew by scripted players. On purpose
# only: the unit test says which checkpoint and which part of the world changed; name that in the
# commit that renews them.
golden-replays: build
	@cmake --build $(BUILD) -j $(JOBS) --target make_replays
	@$(BUILD)/tests/replays/make_replays tests/replays/golden
