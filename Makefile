# The two commands of the README, and a few more. Each one sets up what it needs.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
CMAKE_ARGS ?=

.PHONY: play test bench build configure bootstrap asan clean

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

clean:
	rm -rf $(BUILD)
