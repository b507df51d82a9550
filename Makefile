# The two commands of the README, and a few more. Each one sets up what it needs.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
CMAKE_ARGS ?=

.PHONY: play test bench build configure bootstrap asan soak fuzz clean install package audio

play: build
	$(BUILD)/apps/rollrace/rollrace $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	@set -- $(BUILD)/bench/*/*_bench; n=$$#; i=0; for b in "$$@"; do i=$$((i + 1)); \
	  echo "== [$$i/$$n] $$b (started $$(date +%T))"; $$b; done

build: configure
	cmake --build $(BUILD) -j$(JOBS)

configure: bootstrap
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

bootstrap:
	@scripts/bootstrap

# Installs the game under PREFIX (default /usr/local): binary, content, desktop entry, icon.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the game in $(BUILD)/ (rollrace_VERSION_ARCH.deb).
package: build
	cd $(BUILD) && cpack -G DEB

# Renders the music and sounds from their scores again (needs fluidsynth, fluid-soundfont-gm, sox).
audio:
	tools/audio/render_audio.py

# The whole test run under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	$(MAKE) test BUILD=build-asan BUILD_TYPE=Debug CMAKE_ARGS=-DROLL_SANITIZE=ON

# The reliability suite at full length, under AddressSanitizer and UndefinedBehaviorSanitizer:
# RACES seeded headless races, KILLS store writers killed with SIGKILL, THROWS tunnelling
# throws (`make test` runs a short version of each).
RACES ?= 2000
KILLS ?= 500
THROWS ?= 10000
SEED ?= 1
soak:
	$(MAKE) build BUILD=build-asan BUILD_TYPE=Debug CMAKE_ARGS=-DROLL_SANITIZE=ON
	tests/reliability/soak.sh build-asan $(RACES) $(KILLS) $(THROWS) $(JOBS) $(SEED)

# libFuzzer over the content loader, the input-script parser, the picture, sound and font readers
# and text layout, SECONDS each (not part of `make test`): its own clang build in build-fuzz/,
# corpora kept in build-fuzz/corpus/; TARGETS="text_fuzz font_fuzz" runs only those.
FUZZ_BUILD ?= build-fuzz
SECONDS ?= 600
fuzz: bootstrap
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DROLL_FUZZ=ON -DROLL_BUILD_TESTS=OFF -DROLL_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target content_fuzz input_script_fuzz image_fuzz wav_fuzz ogg_fuzz \
	  font_fuzz text_fuzz
	scripts/fuzz $(FUZZ_BUILD) $(SECONDS)

clean:
	rm -rf $(BUILD)
