# Everything a fresh Debian machine needs: `make demo`, `make test`.
BUILD ?= build
SANITIZED ?= build-sanitize
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 5

.PHONY: all deps configure build test unit-tests sanitize demo bench fuzz install clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Every test, then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of each fuzzer.
test: unit-tests sanitize
	@scripts/fuzz $(FUZZ_SECONDS)

unit-tests: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(SANITIZED)/build.ninja:
	cmake -S . -B $(SANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVARO_SANITIZE=ON

sanitize: deps $(SANITIZED)/build.ninja
	cmake --build $(SANITIZED) -j $(JOBS)
	ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

bench: build
	@scripts/bench $(BUILD)

fuzz: deps
	@scripts/fuzz 60

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZED) build-fuzz
