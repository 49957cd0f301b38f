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
