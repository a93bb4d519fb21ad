# make run  - install what running needs, build the program, create the embedded database on
#             first run, start
# make test - install what testing needs too, build everything, run every test
BUILD_DIR  ?= build
DEPLOY_DIR ?= $(CURDIR)/deploy
JOBS       ?= 2
CMAKE_CONFIGURE = cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

.PHONY: all deps build run test bench package fresh-check clean

all: build

deps:
	@scripts/install-deps.sh run

build:
	@scripts/install-deps.sh run
	@$(CMAKE_CONFIGURE)
	@cmake --build $(BUILD_DIR) -j$(JOBS)

run:
	@scripts/install-deps.sh run
	@$(CMAKE_CONFIGURE)
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target tarvenil
	@mkdir -p $(DEPLOY_DIR)
	@test -f $(DEPLOY_DIR)/Tarvenil.fdb || \
	    $(BUILD_DIR)/app/tarvenil --deploy-dir $(DEPLOY_DIR) --create-database --single
	$(BUILD_DIR)/app/tarvenil --deploy-dir $(DEPLOY_DIR)

test:
	@scripts/install-deps.sh test
	@$(CMAKE_CONFIGURE)
	@cmake --build $(BUILD_DIR) -j$(JOBS)
	@cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

# The stations' bench runs a real Firebird server, which comes with the test packages.
bench:
	@scripts/install-deps.sh test
	@$(CMAKE_CONFIGURE)
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target bench_ledger bench_estacoes
	@if [ -n "$$DISPLAY" ]; then $(BUILD_DIR)/bench/bench_ledger; else xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" $(BUILD_DIR)/bench/bench_ledger; fi
	@$(BUILD_DIR)/bench/bench_estacoes

# The .deb: a build of its own with the packaged deployment folder, installed under /usr.
package:
	@scripts/install-deps.sh package
	@JOBS=$(JOBS) scripts/empacota.sh $(CURDIR)/$(BUILD_DIR)-package

# A debootstrap'ed Debian where the README's commands run literally, and a second one where the
# .deb is installed and started by two users. Needs root and a Debian mirror; slow.
fresh-check:
	@scripts/fresh-check.sh

clean:
	rm -rf $(BUILD_DIR)
