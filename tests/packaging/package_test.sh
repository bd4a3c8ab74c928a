#!/usr/bin/env bash
# Builds the Debian package of the linux preset and uses it as a person
# would: lintian finds no error and no warning, apt-get installs it, the
# installed quavix-convert converts from PATH, man finds and renders both
# pages in both languages without a warning, bash-completion finds the
# completion, the desktop files hold together; then the package is removed.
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
deb=build/linux/quavix_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"

tmp=$(mktemp -d)
installed=no
cleanup() {
  rm -rf "$tmp"
  [ "$installed" = no ] || apt_get purge quavix >/dev/null
}
trap cleanup EXIT

echo "lintian $deb:"
# Every tag shown, the overridden ones and the informational ones too.
status=0
lintian --fail-on error,warning --color never --display-info --show-overrides "$deb" \
  >"$tmp/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$tmp/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"

# Every file holds together before installing: desktop entry, metainfo, icons.
dpkg-deb -x "$deb" "$tmp/root"
appstreamcli validate-tree --no-net "$tmp/root" >/dev/null || fail "appstreamcli validate-tree"
for size in 16 22 24 32 48 64 128 256; do
  icon=$tmp/root/usr/share/icons/hicolor/${size}x${size}/apps/io.github.quavix.Quavix.png
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "icon $size: $(file "$icon")"
done

# The system's packages are shared: two runs at once (two checkouts on one
# machine) take turns from installing to removing.
exec 9>"${TMPDIR:-/tmp}/quavix-package-test.lock"
flock -w 900 9 || fail "another run of this test holds the lock"
if dpkg-query -W -f='${Status}' quavix 2>/dev/null | grep -q 'install ok installed'; then
  fail "quavix is installed already: this test would replace it"
fi
installed=yes
apt_get install "./$deb" >/dev/null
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

# The loader returns 124 once it has loaded a completion, for bash to retry it.
bash -c '. /usr/share/bash-completion/bash_completion; _completion_loader quavix-convert
  complete -p quavix-convert' | grep -q _quavix_convert || fail "bash-completion does not find it"
echo "bash-completion loads the completion of quavix-convert"

apt_get purge quavix >/dev/null
installed=no
[ ! -e /usr/bin/quavix-convert ] || fail "/usr/bin/quavix-convert left after removal"
echo "package installed, used and removed"
