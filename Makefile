# Everything a fresh Debian machine needs: `make demo`, `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test demo bench fuzz install clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

bench: build
	@scripts/bench $(BUILD)

fuzz: deps
	@scripts/fuzz 60

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD)
