# Front door of the project: `make play` and `make test` set up everything
# they need (packages, configure, build) and then run.
JOBS ?= $(shell nproc)
ARGS ?=
# The suite runs on the debug build: asserts on, and the game logic is light
# enough that optimisation would cost more in build time than it saves.
TEST_PRESET ?= debug

FORMAT_DIRS := src tests bench fuzz tools
# `make fuzz`: seconds to fuzz the level reader for (0: until stopped).
FUZZ_SECONDS ?= 120

.PHONY: all bootstrap build play test bench fuzz package format format-check clean

all: build

bootstrap:
	@bash scripts/bootstrap

build: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	./build/release/brickbreaker $(ARGS)

test: bootstrap
	cmake --preset $(TEST_PRESET)
	cmake --build --preset $(TEST_PRESET) -j $(JOBS)
	ctest --preset $(TEST_PRESET) -j $(JOBS)

# The Debian package of the release build: build/release/brickbreaker_VERSION_ARCH.deb
# (install it with: sudo apt-get install ./build/release/brickbreaker_*.deb).
package: build
	cmake --build --preset release --target package

# `make bench`: runs and seconds per run of the side-by-side with LBreakout2.
PEER_RUNS ?= 3
PEER_SECONDS ?= 8

# The runtime, level and play benchmarks, the window's costs under Xvfb,
# then the window beside LBreakout2 as ratios (when it is installed).
bench: build
	@test -x build/release/bb_bench || { echo "no benchmarks under bench/"; exit 1; }
	./build/release/bb_bench $(ARGS)
	bash scripts/bench-window build/release
	@if [ -x /usr/games/lbreakout2 ]; then \
	  bash scripts/compare-peer build/release $(PEER_RUNS) $(PEER_SECONDS); \
	else \
	  echo; echo "== Beside LBreakout2: not measured, LBreakout2 is not installed" \
	    "(install it with: scripts/bootstrap lbreakout2)"; \
	fi

# The level parser and field builder under libFuzzer (clang, ASan + UBSan),
# seeded with the shipped levels and the saved inputs; new inputs it finds
# go to build/fuzz/corpus, a crash to build/fuzz/crash-*. Copy an input
# worth keeping into fuzz/corpus: the suite replays that folder.
fuzz:
	@bash scripts/bootstrap clang libclang-rt-14-dev
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus
	./build/fuzz/bb_level_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -dict=fuzz/level.dict -artifact_prefix=build/fuzz/ $(ARGS) \
	  build/fuzz/corpus fuzz/corpus Levels

format:
	@bash scripts/bootstrap clang-format
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

format-check:
	@bash scripts/bootstrap clang-format
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | \
	  xargs -0 -r clang-format --dry-run -Werror

clean:
	rm -rf build
