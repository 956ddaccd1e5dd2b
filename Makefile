# Two entry points: `make run` starts KOVA on a ready data directory,
# `make test` builds everything and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/kova-data:
	cp -r data $(BUILD)/kova-data
	find $(BUILD)/kova-data -name .gitkeep -delete

run: build $(BUILD)/kova-data
	$(BUILD)/kova DIR=$(BUILD)/kova-data

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
