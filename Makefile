# Convenience wrapper around CMake + Ninja.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build example check clean

all: build

build:
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

# Compile the shipped example design (with libraries std and ieee) for a
# Xilinx XC4000 part: the netlist and its symbol file go to $(BUILD)/example.
example: build
	mkdir -p $(BUILD)/example
	cd examples && ../$(BUILD)/tvvhdl -f xnf -p 4k -o ../$(BUILD)/example/counter.xnf counter.vhd
	@echo "netlist written to $(BUILD)/example/counter.xnf"

# Build everything and run the whole test suite.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
