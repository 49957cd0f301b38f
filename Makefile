# Zarnok: `make play` to build and start the game, `make test` to build and run every test.
# Both install any missing Debian packages first and rebuild only what changed.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
RUN_DIR    ?= run
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build play test unit-test sanitize-test fuzz-test bench sheet clean figures \
	journey-win screenshots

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

# The fuzzers (libFuzzer, clang, ASan+UBSan), each a short run: the top-ten file from the
# committed seed corpus, the datafile objects from seeds taken out of the built datafile. New inputs go to $(FUZZ_BUILD)/corpus, never into the repository. The target works in
# a temporary directory of its own, so paths are absolute. FUZZ_SECONDS sets the length; the
# datafile builder runs under ASan there, so its leaks at exit are not reported.
FUZZ_SECONDS ?= 15
fuzz-test: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DZARNOK_FUZZ=ON $(CMAKE_ARGS) >/dev/null
	@ASAN_OPTIONS=detect_leaks=0 cmake --build $(FUZZ_BUILD) -j $(JOBS) \
		--target topten_fuzz datobject_fuzz zarnok_datmutate
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/datobject-corpus $(FUZZ_BUILD)/datobject-seeds
	@$(FUZZ_BUILD)/tests/fuzz/topten_fuzz -max_len=1024 -max_total_time=$(FUZZ_SECONDS) \
		-print_final_stats=1 -artifact_prefix=$(abspath $(FUZZ_BUILD))/ \
		$(abspath $(FUZZ_BUILD)/corpus) $(abspath tests/fuzz/corpus)
	@ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/tests/datafile/zarnok_datmutate \
		$(FUZZ_BUILD)/ZRNKDAT2.DAT corpus $(abspath $(FUZZ_BUILD)/datobject-seeds)
	@ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/tests/fuzz/datobject_fuzz -max_len=200000 \
		-max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
		-artifact_prefix=$(abspath $(FUZZ_BUILD))/datobject- \
		$(abspath $(FUZZ_BUILD)/datobject-corpus) $(abspath $(FUZZ_BUILD)/datobject-seeds)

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

sheet: build
	@cmake --build $(BUILD) --target sheet

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
