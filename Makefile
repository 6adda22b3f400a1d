# Front door: every target sets up what it needs on a fresh Debian machine.
BUILD ?= build
JOBS ?= $(shell nproc)
# What building and running the dialogs needs.
PACKAGES = g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
           libfreetype-dev libfontconfig-dev fonts-liberation fonts-droid-fallback libpng-dev xclip wl-clipboard \
           libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev \
           libwayland-dev wayland-protocols adwaita-icon-theme \
           libatk1.0-dev libatk-bridge2.0-dev libatspi2.0-dev libdbus-1-dev gettext
# What the tests, sanitizers, fuzzers and benchmarks add: servers to show the
# windows on, input tools, a screen reader and its desktop (zenity to time it
# beside), clang, and the locale sources the tests build their locales from.
TEST_PACKAGES = xvfb xdotool x11-utils x11-xserver-utils clang-14 libclang-rt-14-dev \
           at-spi2-core dbus dbus-x11 python3 python3-pyatspi \
           orca speech-dispatcher speech-dispatcher-espeak-ng openbox zenity sway grim locales
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps test-deps install-packages build check test run bench fuzz clean
FUZZ_SECONDS ?= 60

all: build

deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES)"

test-deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES) $(TEST_PACKAGES)"

install-packages:
	@missing=$$(for p in $(WANTED); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The daily loop: the plain build and its tests, without sanitizers or fuzzers.
check: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite under the sanitizers, a short run of every fuzzer, then the
# plain suite, whose summary closes the output.
test: test-deps build
	./tools/sanitize-tests.sh $(BUILD)-sanitize 1000
	./tools/tsan-tests.sh $(BUILD)-tsan
	./tools/run-fuzz.sh -t 20 -b $(BUILD)-fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: test-deps
	./tools/run-fuzz.sh -t $(FUZZ_SECONDS) -b $(BUILD)-fuzz

run: build
	./tools/run-demo.sh $(BUILD)

bench: test-deps build
	./bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-tsan $(BUILD)-fuzz

PREFIX ?= /usr/local
.PHONY: install
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
