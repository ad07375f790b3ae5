# Everything a fresh Debian machine needs: `make demo`, `make test`.
BUILD ?= build
SANITIZED ?= build-sanitize
FUZZED ?= build-fuzz
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 5

.PHONY: all deps configure build test unit-tests sanitize demo bench fuzz fuzzers install clean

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
test: unit-tests sanitize fuzzers
	@fuzz/run-fuzzers.sh $(FUZZ_SECONDS) $(FUZZED)

unit-tests: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(SANITIZED)/build.ninja:
	cmake -S . -B $(SANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVARO_SANITIZE=ON

sanitize: deps $(SANITIZED)/build.ninja
	cmake --build $(SANITIZED) -j $(JOBS)
	ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

bench: build fuzzers
	@scripts/bench $(BUILD) $(FUZZED)

# The libFuzzer targets, built with clang in a directory of their own.
$(FUZZED)/build.ninja:
	cmake -S . -B $(FUZZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DKELVARO_FUZZ=ON

fuzzers: deps $(FUZZED)/build.ninja
	cmake --build $(FUZZED) -j $(JOBS)

fuzz: fuzzers
	@fuzz/run-fuzzers.sh 60 $(FUZZED)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZED) $(FUZZED)
