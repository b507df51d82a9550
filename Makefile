# The two commands of the README, and a few more. Each one sets up what it needs.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
CMAKE_ARGS ?=

.PHONY: play test bench build configure bootstrap asan soak clean

play: build
	$(BUILD)/apps/rollrace/rollrace $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	@for b in $(BUILD)/bench/*/*_bench; do echo "== $$b"; $$b; done

build: configure
	cmake --build $(BUILD) -j$(JOBS)

configure: bootstrap
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

bootstrap:
	@scripts/bootstrap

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

clean:
	rm -rf $(BUILD)
