# scripts/install-deps.sh puts the SQL grammars where npm and node can open
# them: under a home whose name is not UTF-8, in the account's home; with no
# such folder at all, it says what to set instead of failing inside npm.
set -euo pipefail
source_root="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/install-grammars.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
root="$work/root"
mkdir -p "$root/scripts" "$root/testservice/sqlgrammar" "$work/bin"
cp "$source_root/scripts/install-deps.sh" "$root/scripts/"
cp "$source_root/testservice/sqlgrammar/package.json" "$source_root/testservice/sqlgrammar/package-lock.json" \
  "$root/testservice/sqlgrammar/"
# Stand-ins: every package is installed; npm installs into the folder it is
# run in only when that folder's name is UTF-8 (as npm finds no lock file
# in another); the account's home is the test's.
cat >"$work/bin/dpkg-query" <<'SH'
#!/bin/sh
shift 2
for p in "$@"; do echo "$p install ok installed"; done
SH
cat >"$work/bin/npm" <<'SH'
#!/bin/sh
pwd | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 || { echo "npm error code EUSAGE" >&2; exit 1; }
mkdir node_modules
SH
cat >"$work/bin/getent" <<'SH'
#!/bin/sh
echo "kv:x:$(id -u):$(id -g)::$KV_TEST_ACCOUNT:/bin/sh"
SH
chmod +x "$work/bin/"*
latin1="$work/$(printf 'h\351')"
mkdir -p "$latin1" "$work/account"

# A Latin-1 home: the grammars are the account's, none is left half made in the home.
env -u XDG_CACHE_HOME PATH="$work/bin:$PATH" HOME="$latin1" KV_TEST_ACCOUNT="$work/account" \
  bash "$root/scripts/install-deps.sh" >"$work/out" 2>&1 || fail "install-deps.sh failed: $(cat "$work/out")"
ls "$work/account/.cache/kestrovan/"sqlgrammar-*/installed >/dev/null 2>&1 ||
  fail "the grammars are not in the account's home: $(cat "$work/out")"
[ -z "$(ls -A "$latin1/.cache/kestrovan" 2>/dev/null)" ] || fail "something was left in the Latin-1 home"

# Neither folder's name is UTF-8: told what to set, nothing installed.
env -u XDG_CACHE_HOME PATH="$work/bin:$PATH" HOME="$latin1" KV_TEST_ACCOUNT="$latin1" \
  bash "$root/scripts/install-deps.sh" >"$work/out" 2>&1 && fail "install-deps.sh succeeded without a UTF-8 folder"
grep -q "UTF-8" "$work/out" || fail "the refusal does not say why: $(cat "$work/out")"
grep -q "EUSAGE" "$work/out" && fail "npm was run in a folder it cannot open"
echo "PASS"
