# Convenience wrapper around CMake + Ninja.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build configure example check clean

all: build

configure:
	cmake -S . -B $(BUILD) -G Ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Compile the shipped example design (with libraries std and ieee) for a
# Xilinx XC4000 part: the netlist and its symbol file go to $(BUILD)/example.
# Only the program and its library directory are built for it, no test.
example: configure
	cmake --build $(BUILD) -j $(JOBS) --target tvvhdl
	mkdir -p $(BUILD)/example
	cd examples && ../$(BUILD)/tvvhdl -f xnf -p 4k -o ../$(BUILD)/example/counter.xnf counter.vhd
	@echo "netlist written to $(BUILD)/example/counter.xnf"

# Build everything and run the whole test suite.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
