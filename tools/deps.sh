# Sourced by run.sh and test.sh: installs the Debian packages that are missing.

# Prints the packages of "$@" that are not installed.
quavix_missing() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done
}

# Installs the missing ones among "$@" (a name may carry an architecture, as in wine32:i386).
quavix_install() {
  local missing
  missing=$(quavix_missing "$@")
  [ -n "$missing" ] || return 0
  echo "Installing the missing packages: $(echo $missing)"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if echo "$missing" | grep -q ':i386' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 $missing
}

# What every build needs.
QUAVIX_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev"
# quavix-convert's message catalogues (gettext), and the French and German
# locales with the C library's own French and German texts that its tests
# run it in.
QUAVIX_BUILD_PACKAGES="$QUAVIX_BUILD_PACKAGES gettext locales libc-l10n"

# The Linux window program: GTK 3 (with GdkPixbuf, which makes the PNG icons).
QUAVIX_BUILD_PACKAGES="$QUAVIX_BUILD_PACKAGES libgtk-3-dev"
# The Debian package (dpkg-shlibdeps, and file that CPack runs) and the
# checks of what it installs: lintian, the desktop entry and the AppStream
# metainfo, manual pages, bash completion.
QUAVIX_PACKAGE_PACKAGES="dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion"
# A person's session with the window, tested on a virtual X screen and under
# Wayland (weston), reached through AT-SPI as a screen reader reaches it,
# its pixels read through GDK's Python binding.
QUAVIX_SESSION_PACKAGES="xvfb xauth openbox xdotool xclip x11-utils fonts-dejavu-core weston dbus-daemon
  at-spi2-core python3-pyatspi gir1.2-gtk-3.0"

# The Windows cross build and its tests under Wine (test.sh); locales for the
# localedef that makes the test locales Wine takes its code pages from.
QUAVIX_WINDOWS_PACKAGES="g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest wine wine32:i386 xvfb xauth locales"

# The independent reader and writer that the tests check the notations of
# the other phones against: gammu (Nokia Composer, iMelody, Smart Messaging).
QUAVIX_CHECK_PACKAGES="gammu"
# The compilers that build the Arduino sketches for an Uno: Debian's Arduino
# core for AVR and its avr-g++.
QUAVIX_CHECK_PACKAGES="$QUAVIX_CHECK_PACKAGES arduino-core-avr gcc-avr avr-libc"

# The Python module over libquavix (cffi in ABI mode) and its tests.
QUAVIX_PYTHON_PACKAGES="python3-cffi python3-pytest"

# The web page: Emscripten (which brings node and its acorn); and its tests
# in headless Chromium driven by Selenium, whose versions match Chromium's.
QUAVIX_WEB_PACKAGES="emscripten python3"
QUAVIX_BROWSER_PACKAGES="chromium chromium-driver python3-selenium"

# The project's version, as CMakeLists.txt's project() gives it.
quavix_version() {
  sed -n 's/^project(Quavix VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt
}

# What a benchmark script starts with: the linux preset built, and `convert`,
# the quavix-convert it times (QUAVIX_BENCH_CONVERT, or the one just built),
# and `dir`, the folder of its files, set.
quavix_bench_setup() {
  quavix_install $QUAVIX_BUILD_PACKAGES time
  cmake --preset linux >/dev/null
  cmake --build --preset linux >/dev/null
  convert=${QUAVIX_BENCH_CONVERT:-build/linux/cli/quavix-convert}
  dir=build/bench
  mkdir -p "$dir"
}
