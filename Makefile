# The two commands of the README, and a few more. Each one sets up what it needs.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
CMAKE_ARGS ?=

.PHONY: play test bench build configure bootstrap asan soak fuzz clean install package audio world-pictures web \
  web-bench web-serve web-test web-figures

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

# Draws every level's world picture (assets/levels.json) and the README's world previews again.
world-pictures: build
	tools/world_preview/make_world_pictures.py $(BUILD)/tools/world_preview/rollrace-world-preview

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

# The browser build in $(WEB_BUILD)/: index.html, rollrace.js, rollrace.wasm and rollrace.data
# (the packed content), for any static web server. scripts/bootstrap-web sets up Emscripten and
# builds the libraries once into a cache outside the clone.
WEB_BUILD ?= build-web
# Emscripten's optimiser runs acorn under node, which finds Debian's node modules only here.
web: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web:
	@deps=$$(scripts/bootstrap-web) && \
	  if [ -f $(WEB_BUILD)/CMakeCache.txt ] && ! grep -qx "ROLL_WEB_DEPS:PATH=$$deps" $(WEB_BUILD)/CMakeCache.txt; then \
	    echo "web: the dependencies changed; configuring $(WEB_BUILD) afresh"; \
	    rm -rf $(WEB_BUILD)/CMakeCache.txt $(WEB_BUILD)/CMakeFiles; \
	  fi && \
	  emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DROLL_WEB_DEPS="$$deps" $(WEB_CMAKE_ARGS) && \
	  cmake --build $(WEB_BUILD) -j$(JOBS) --target rollrace

# The physics step of the course benchmark in wasm (node) against the native one, one after the
# other on the same machine.
web-bench: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web-bench: web build
	cmake --build $(WEB_BUILD) -j$(JOBS) --target game_bench
	bench/web/physics_step.sh $(BUILD) $(WEB_BUILD)

# The web build's folder served to a browser on 127.0.0.1:8080 (the address is printed).
# WEB_BIND=0.0.0.0 (or this machine's address on the network) lets a phone on the same network
# open it: only do so on a network you trust. WEB_PORT=0 takes a free port.
WEB_BIND ?= 127.0.0.1
WEB_PORT ?= 8080
web-serve:
	scripts/web-serve $(WEB_BUILD) --bind $(WEB_BIND) --port $(WEB_PORT)

# Plays the web build in Debian's headless Chromium as a phone player would; screenshots of each
# step in $(WEB_BUILD)/shots/.
web-test:
	/usr/bin/python3 tests/web/browser_test.py --build $(WEB_BUILD)

# The web build's figures (load time, download size, race frame against the native game), on
# two cores.
web-figures: build
	taskset -c 0,1 /usr/bin/python3 bench/web/web_figures.py --build-web $(WEB_BUILD) --native $(BUILD)/apps/rollrace/rollrace
