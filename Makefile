# Everything a fresh Debian machine needs: `make demo`, `make test`.
BUILD ?= build
SANITIZED ?= build-sanitize
FUZZED ?= build-fuzz
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 5

.PHONY: vm-kernel all deps deps-build deps-deb configure build programs test unit-tests sanitize demo bench fuzz fuzzers install deb clean

all: build

# What building needs (deps-build), that and the packaging tools (deps-deb),
# all that and what the tests need (deps): make build and make demo install
# only the first, make test and the other test targets the last.
deps:
	@scripts/install-deps test
deps-build:
	@scripts/install-deps build
deps-deb:
	@scripts/install-deps deb

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# A build first configured without GoogleTest (make build or make demo before
# the test packages) is configured again once they are in, so that the tests
# are built.
configure: deps-build $(BUILD)/build.ninja
	@if [ -e $(BUILD)/tests-missing ]; then cmake $(BUILD) >/dev/null; fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the two programs, the pages and what the demo shows.
programs: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target kelvaro kelvaro-sim man-pages package-changelog screen-replay

# Every test, then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of each fuzzer and one of the
# whole-run fuzzer through libFuzzer's timeout alarms.
test: unit-tests sanitize fuzzers
	@fuzz/run-fuzzers.sh $(FUZZ_SECONDS) $(FUZZED)
	@fuzz/alarm-test.sh $(FUZZED)

# The virtual-machine test fetches its kernel itself.
unit-tests: deps
	@$(MAKE) --no-print-directory build
	@scripts/test-suite $(BUILD) $(JOBS)

# Debian's kernel for the virtual-machine test, unpacked into the build tree.
vm-kernel: deps
	@scripts/fetch-vm-kernel $(BUILD)/vm/kernel

$(SANITIZED)/build.ninja:
	cmake -S . -B $(SANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVARO_SANITIZE=ON

sanitize: deps $(SANITIZED)/build.ninja
	@if [ -e $(SANITIZED)/tests-missing ]; then cmake $(SANITIZED) >/dev/null; fi
	cmake --build $(SANITIZED) -j $(JOBS)
	@scripts/test-suite $(SANITIZED) $(JOBS)

demo: deps-build
	@$(MAKE) --no-print-directory programs
	@scripts/demo $(BUILD)

bench: deps
	@$(MAKE) --no-print-directory build fuzzers vm-kernel
	@scripts/bench $(BUILD) $(FUZZED)

# The libFuzzer targets, built with clang in a directory of their own.
$(FUZZED)/build.ninja:
	cmake -S . -B $(FUZZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DKELVARO_FUZZ=ON

fuzzers: deps $(FUZZED)/build.ninja
	cmake --build $(FUZZED) -j $(JOBS)

fuzz: fuzzers
	@fuzz/run-fuzzers.sh 60 $(FUZZED)

# Never installs packages: it says what is missing instead.
install:
	@scripts/install-deps --check build
	@$(MAKE) --no-print-directory programs
	cmake --install $(BUILD) --component Unspecified

deb: deps-deb
	@$(MAKE) --no-print-directory programs
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SANITIZED) $(FUZZED)
