# Convenience wrapper around CMake + Ninja.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build example check clean

all: build

build:
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

# Analyse the shipped example design (with libraries std and ieee) for Xilinx XNF.
example: build
	cd examples && ../$(BUILD)/tvvhdl -f xnf -p 4k -a counter.vhd

# Build everything and run the whole test suite.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
