# make run  - install what is missing, build, create the embedded database on first run, start
# make test - install what is missing, build, run every test
BUILD_DIR  ?= build
DEPLOY_DIR ?= $(CURDIR)/deploy
JOBS       ?= 2

.PHONY: all deps configure build run test bench package clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	@mkdir -p $(DEPLOY_DIR)
	@test -f $(DEPLOY_DIR)/Tarvenil.fdb || \
	    $(BUILD_DIR)/app/tarvenil --deploy-dir $(DEPLOY_DIR) --create-database --single
	$(BUILD_DIR)/app/tarvenil --deploy-dir $(DEPLOY_DIR)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

bench: build
	@$(BUILD_DIR)/bench/bench_ledger

# The .deb: a build of its own with the packaged deployment folder, installed under /usr.
package: deps
	@JOBS=$(JOBS) scripts/empacota.sh $(CURDIR)/$(BUILD_DIR)-package

clean:
	rm -rf $(BUILD_DIR)
