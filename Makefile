# Tether: the two commands for a fresh machine are `make run` and `make test`.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_WEB  ?= build-web
WEB_PORT   ?= 8080
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_TARGETS := seed_reader layout_parser cave_template runner_line store_values
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

DEB_PACKAGES := cmake g++ make pkg-config \
	libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core \
	libsqlite3-dev nlohmann-json3-dev \
	libgtest-dev libgmock-dev libbenchmark-dev \
	xvfb xauth clang-format

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PREFIX ?= /usr/local
# What `make run` needs: the game and its tools, not the tests and benchmarks.
RUN_TARGETS := tether cavegen cavebake

.PHONY: all deps configure build build-game run test test-asan fuzz bench install format clean web web-run test-web levels

all: build

# Installs only what is missing; says nothing when everything is there.
deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# Configures once, after deps (so `make -j` never runs apt and cmake at once).
# A configure that fails leaves a cache but no build files; the cache goes too,
# so the next make configures again instead of failing with "No rule to make
# target 'Makefile'".
define configure_into
	@if [ ! -f $(1)/Makefile ] && [ ! -f $(1)/build.ninja ]; then \
	  cmake -S . -B $(1) $(2) || { rm -f $(1)/CMakeCache.txt; exit 1; }; \
	fi
endef

configure: deps
	$(call configure_into,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

build-game: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)

run: build-game
	./$(BUILD)/tether

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The game, its assets, a desktop entry and an icon under PREFIX (DESTDIR is honoured).
install: build-game
	cmake --install $(BUILD) --prefix $(PREFIX)

test-asan: deps
	$(call configure_into,$(BUILD_ASAN),-DCMAKE_BUILD_TYPE=Debug -DTETHER_SANITIZE=ON)
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 SDL_VIDEODRIVER=dummy ctest --output-on-failure -j $(JOBS)

# libFuzzer targets (clang 14, -fsanitize=fuzzer), not part of `make test`. Each runs
# FUZZ_SECONDS (in FUZZ_JOBS processes when more than 1) on its own work corpus (seeded from fuzz/corpus/TARGET); findings land in
# $(BUILD_FUZZ)/findings/TARGET and each one becomes a regression test in tests/.
$(BUILD_FUZZ)/CMakeCache.txt:
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTETHER_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=$$(command -v clang++-14 || command -v clang++)

# Each target is built on its own, so one that no longer builds is named and the
# others still run; the recipe fails when a target does not build or finds something.
fuzz: $(BUILD_FUZZ)/CMakeCache.txt
	@failed=0; for t in $(FUZZ_TARGETS); do \
	  if ! cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_$$t > $(BUILD_FUZZ)/$$t.build.log 2>&1; then \
	    echo "fuzz $$t: does not build (see $(BUILD_FUZZ)/$$t.build.log)"; failed=1; continue; \
	  fi; \
	  work=$(BUILD_FUZZ)/corpus/$$t; found=$(BUILD_FUZZ)/findings/$$t; \
	  mkdir -p $$work $$found; cp -n fuzz/corpus/$$t/* $$work/ 2>/dev/null; \
	  before=$$(ls $$found | wc -l); \
	  dict=""; [ -f fuzz/$$t.dict ] && dict="-dict=fuzz/$$t.dict"; \
	  fork=""; [ "$(FUZZ_JOBS)" -gt 1 ] && fork="-fork=$(FUZZ_JOBS)"; \
	  $(BUILD_FUZZ)/fuzz/fuzz_$$t $$work -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 \
	    -artifact_prefix=$$found/ -print_final_stats=1 $$dict $$fork > $(BUILD_FUZZ)/$$t.log 2>&1; \
	  runs=$$(grep -o 'stat::number_of_executed_units: *[0-9]*' $(BUILD_FUZZ)/$$t.log | grep -o '[0-9]*$$'); \
	  [ -n "$$runs" ] || runs=$$(grep -o '^#[0-9]*:' $(BUILD_FUZZ)/$$t.log | tail -1 | tr -dc 0-9); \
	  new=$$(( $$(ls $$found | wc -l) - before )); [ $$new -eq 0 ] || failed=1; \
	  echo "fuzz $$t: $${runs:-?} execs in $(FUZZ_SECONDS) s, $$new new finding(s) in $$found"; \
	done; exit $$failed

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && SDL_VIDEODRIVER=$${SDL_VIDEODRIVER:-offscreen} "$$b"; done

# Lays out every C++ file as .clang-format says (in place).
FORMAT_DIRS := src tests tools bench
format: deps
	find $(FORMAT_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i --style=file

# The browser build: $(BUILD_WEB)/index.html with the game's files named by
# their content (tether.HASH.js/.wasm/.data), a manifest, icons and a service
# worker, and FILE.br and FILE.gz beside each (web/pack.js).
# The libraries are built once, from Debian's sources, into $(WEB_DEPS): the
# folder is named after the recipe in web/deps.sh (its -2: built for size), so
# libraries an older recipe made are never taken for the new ones.
WEB_DEPS ?= $(BUILD_WEB)/deps-2
WEB_JOBS := $(shell n=$(JOBS); [ $$n -gt 6 ] && n=6; echo $$n)
# The font subset (pyftsubset's module) and the icons (rsvg-convert).
WEB_PACKAGES := python3-fonttools librsvg2-bin
export NODE_PATH := /usr/share/nodejs
web: deps
	@missing=""; for p in $(WEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
	JOBS=$(WEB_JOBS) web/deps.sh $(WEB_DEPS)
	@grep -qsx 'TETHER_DEPS:PATH=$(abspath $(WEB_DEPS))/prefix' $(BUILD_WEB)/game/CMakeCache.txt || \
	  emcmake cmake -S web -B $(BUILD_WEB)/game -DTETHER_DEPS=$(abspath $(WEB_DEPS))/prefix >/dev/null
	cmake --build $(BUILD_WEB)/game -j $(WEB_JOBS)
	node web/pack.js $(BUILD_WEB)/game/page $(BUILD_WEB) data/tether.svg

# HOST=0.0.0.0 lets a phone on the same network play (see the README).
HOST ?= 127.0.0.1
web-run: web
	node web/serve.js $(BUILD_WEB) $(WEB_PORT) $(HOST)

# The node runner's dumps against the native runner's, then the page in
# Debian's headless chromium, driven by puppeteer-core with touch events.
test-web: build web
	@for p in chromium; do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || \
	  { $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$p; }; done
	@[ -d web/node_modules/puppeteer-core ] || (cd web && npm ci --no-audit --no-fund)
	TETHER_NATIVE=$(abspath $(BUILD))/tether TETHER_WEB=$(abspath $(BUILD_WEB)) node --test web/test/*.test.js

# Every built level flown by the autopilot, a table per planet (SHIP=1..6, SEED=N).
levels: build
	./$(BUILD)/levelproof --jobs $(or $(LEVEL_JOBS),8)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_WEB) $(BUILD_FUZZ)
