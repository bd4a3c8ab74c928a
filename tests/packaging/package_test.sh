#!/usr/bin/env bash
# Builds the Debian packages of the linux preset and uses them as a person
# would: lintian finds no error and no warning, apt-get installs them, the
# installed quavix-convert converts from PATH, man finds and renders both
# pages in both languages without a warning, bash-completion finds the
# completion, the desktop files hold together; libquavix0 exports what its
# symbols file lists, and a C program is built against libquavix-dev with
# pkg-config and with CMake's find_package, and converts as quavix-convert
# does, as the Python module of python3-quavix does; then the packages are
# removed.
# Needs root or sudo (apt-get); ./test.sh installs the tools.
set -euo pipefail
cd "$(dirname "$0")/../.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --preset linux >/dev/null
cmake --build --preset linux --target package | tail -1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/linux/CMakeCache.txt)
arch=$(dpkg --print-architecture)
packages="quavix libquavix0 libquavix-dev python3-quavix"
debs=()
for package in $packages; do
  [[ $package = python3-* ]] && deb_arch=all || deb_arch=$arch
  debs+=("build/linux/${package}_${version}_${deb_arch}.deb")
  [ -f "${debs[-1]}" ] || fail "no ${debs[-1]}"
done
deb=${debs[0]}

tmp=$(mktemp -d)
installed=no
cleanup() {
  rm -rf "$tmp"
  # shellcheck disable=SC2086
  [ "$installed" = no ] || apt_get purge $packages >/dev/null
}
trap cleanup EXIT

echo "lintian ${debs[*]}:"
# Every tag shown, the overridden ones and the informational ones too.
status=0
lintian --fail-on error,warning --color never --display-info --show-overrides "${debs[@]}" \
  >"$tmp/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$tmp/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"
# An override that matches nothing any more hides nothing and must go.
! grep -qE '(unused|mismatched)-override' "$tmp/lintian.log" || fail "lintian: an override that matches nothing"

# Every file holds together before installing: desktop entry, metainfo, icons.
dpkg-deb -x "$deb" "$tmp/root"
# The library exports the functions of its symbols file, and nothing else.
dpkg-deb -x "${debs[1]}" "$tmp/library"
dpkg-deb --ctrl-tarfile "${debs[1]}" | tar -xO ./symbols | sed -n 's/^ \([a-z_]*\)@Base .*/\1/p' \
  >"$tmp/symbols.listed"
nm -D --defined-only "$tmp"/library/usr/lib/*/libquavix.so.0 | awk '{print $3}' | sort >"$tmp/symbols.exported"
diff "$tmp/symbols.listed" "$tmp/symbols.exported" || fail "libquavix.so.0 exports other symbols than its symbols file lists"
[ "$(readelf -d "$tmp"/library/usr/lib/*/libquavix.so.0 | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')" = libquavix.so.0 ] ||
  fail "the SONAME of the library is not libquavix.so.0"
echo "libquavix.so.0 exports the $(wc -l <"$tmp/symbols.exported") functions of its symbols file"
# The dependencies written for it are those that dpkg-shlibdeps finds.
mkdir -p "$tmp/shlibdeps/debian"
touch "$tmp/shlibdeps/debian/control"
found=$(cd "$tmp/shlibdeps" && dpkg-shlibdeps -O "$tmp"/library/usr/lib/*/libquavix.so.0.* 2>/dev/null |
  sed 's/^shlibs:Depends=//')
written=$(dpkg-deb -f "${debs[1]}" Depends)
[ "$found" = "$written" ] || fail "libquavix0 depends on '$written', dpkg-shlibdeps finds '$found'"
appstreamcli validate-tree --no-net "$tmp/root" >/dev/null || fail "appstreamcli validate-tree"
for size in 16 22 24 32 48 64 128 256; do
  icon=$tmp/root/usr/share/icons/hicolor/${size}x${size}/apps/io.github.quavix.Quavix.png
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "icon $size: $(file "$icon")"
done

# The system's packages are shared: two runs at once (two checkouts on one
# machine) take turns from installing to removing.
exec 9>"${TMPDIR:-/tmp}/quavix-package-test.lock"
flock -w 900 9 || fail "another run of this test holds the lock"
for package in $packages; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    fail "$package is installed already: this test would replace it"
  fi
done
installed=yes
apt_get install "${debs[@]/#/./}" >/dev/null
hash -r
[ "$(command -v quavix-convert)" = /usr/bin/quavix-convert ] || fail "quavix-convert is not in /usr/bin"
[ "$(command -v quavix)" = /usr/bin/quavix ] || fail "quavix is not in /usr/bin"
got=$(echo '1 2#8 3*88 0' | quavix-convert)
[ "$got" = "4c2 2#d2 8e3 4- " ] || fail "installed quavix-convert printed '$got'"
quavix-convert --version | grep -qx "quavix-convert (Quavix) $version" || fail "--version"
echo "installed quavix-convert: '1 2#8 3*88 0' -> '$got'"

# Where dpkg is told to leave manual pages out (as in some container
# images), the pages of the package itself are rendered instead.
man_excluded=no
if grep -qs '^path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
  man_excluded=yes
  echo "dpkg leaves /usr/share/man out here: the package's own pages are rendered"
fi
for lang in en fr; do
  for page in quavix quavix-convert; do
    want=/usr/share/man/man1/$page.1.gz
    [ "$lang" = en ] || want=/usr/share/man/$lang/man1/$page.1.gz
    if [ "$man_excluded" = yes ]; then
      man/check_page.sh "$tmp/root$want"
      continue
    fi
    path=$(man -L "$lang" -w "$page")
    [ "$path" = "$want" ] || fail "man -L $lang -w $page: $path, expected $want"
    man/check_page.sh "$path"
  done
done

# A C program built against the library with pkg-config, then with CMake's
# find_package, converts as quavix-convert does, and speaks French.
example=tests/packaging/library
# shellcheck disable=SC2046
cc -Wall -Wextra -Werror -o "$tmp/convert" "$example/convert.c" $(pkg-config --cflags --libs quavix) ||
  fail "the C program does not build with pkg-config --cflags --libs quavix"
elise=$(cat docs/elise.txt)
[ "$("$tmp/convert" alcatel rtttl <docs/elise.txt)" = "$(quavix-convert -f rtttl <docs/elise.txt)" ] ||
  fail "the program built with pkg-config writes other bytes than quavix-convert"
[ "$("$tmp/convert" rtttl sendo nokia-3310 <docs/examples/nokia.rtttl 2>&1)" = \
  "$(quavix-convert --from=rtttl --phone=nokia-3310 -f sendo docs/examples/nokia.rtttl 2>&1 |
    sed 's/^quavix-convert: //; s|docs/examples/nokia.rtttl|standard input|')" ] ||
  fail "the program built with pkg-config says other things than quavix-convert"
said=$(echo 'x:d=4,o=5,b=120:c,zz' | LANGUAGE=fr "$tmp/convert" rtttl rtttl 2>&1) && fail "an error converted"
[ "$said" = "entrée standard, ligne 1, colonne 19 : « zz » n'est pas une note RTTTL (comme 8c#6, 4.p ou 2h)" ] ||
  fail "the program's French error: $said"
cmake -S "$example" -B "$tmp/cmake" -G Ninja >/dev/null || fail "find_package(quavix) fails"
cmake --build "$tmp/cmake" >/dev/null || fail "the CMake project does not build"
[ "$("$tmp/cmake/convert" alcatel sendo <<<"$elise")" = "$(quavix-convert <<<"$elise")" ] ||
  fail "the program built with find_package(quavix) writes other bytes than quavix-convert"
echo "a C program built with pkg-config and with find_package(quavix) converts as quavix-convert"

# The Python module, from Debian's python3 anywhere, converts the same
# melody to the same bytes.
got=$(cd "$tmp" && /usr/bin/python3 -c 'import sys, quavix
sys.stdout.buffer.write(quavix.convert(sys.stdin.buffer.read(), to="rtttl").output)' <<<"$elise")
[ "$got" = "$(quavix-convert -f rtttl <docs/elise.txt)" ] || fail "the installed Python module writes '$got'"
echo "the installed Python module converts as quavix-convert"

# The library's page, English and French, from libquavix-dev.
[ "$man_excluded" = no ] || dpkg-deb -x "${debs[2]}" "$tmp/development"
for lang in en fr; do
  want=/usr/share/man/man3/quavix.3.gz
  [ "$lang" = en ] || want=/usr/share/man/$lang/man3/quavix.3.gz
  if [ "$man_excluded" = yes ]; then
    man/check_page.sh "$tmp/development$want"
    continue
  fi
  path=$(man -L "$lang" -w 3 quavix)
  [ "$path" = "$want" ] || fail "man -L $lang -w 3 quavix: $path, expected $want"
  man/check_page.sh "$path"
done

# The loader returns 124 once it has loaded a completion, for bash to retry it.
bash -c '. /usr/share/bash-completion/bash_completion; _completion_loader quavix-convert
  complete -p quavix-convert' | grep -q _quavix_convert || fail "bash-completion does not find it"
echo "bash-completion loads the completion of quavix-convert"

# shellcheck disable=SC2086
apt_get purge $packages >/dev/null
installed=no
[ ! -e /usr/bin/quavix-convert ] || fail "/usr/bin/quavix-convert left after removal"
! ls /usr/lib/*/libquavix.so* >/dev/null 2>&1 || fail "libquavix left after removal"
echo "packages installed, used and removed"
