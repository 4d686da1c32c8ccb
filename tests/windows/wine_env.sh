# Sourced by the Windows test scripts: a Wine prefix of our own, quiet, without the browser and
# .NET installers a fresh prefix would offer.
# Wine wants a home folder even when the caller's environment has none.
if [ -z "${HOME:-}" ]; then
  HOME=$(getent passwd "$(id -u)" | cut -d: -f6)
  export HOME
fi
export WINEPREFIX="${QUENTAX_WINEPREFIX:-$HOME/.cache/quentax-wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32

# Runs a Windows program with its output in files, so that Wine's lingering service processes
# never hold the caller's pipes open. run_wine OUT ERR PROGRAM [ARGS...] < input
run_wine() {
  local out=$1 err=$2
  shift 2
  wine "$@" >"$out" 2>"$err"
}
