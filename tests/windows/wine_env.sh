# Sourced by the Windows test scripts: a Wine prefix of our own, quiet, without the browser and
# .NET installers a fresh prefix would offer. QUENTAX_WINEARCH picks the bitness: win32 (the
# default) for the 32-bit files, win64 for the 64-bit ones. A prefix is made for one bitness only,
# so each has its own (QUENTAX_WINEPREFIX, or one per bitness under the cache folder).
# Wine wants a home folder even when the caller's environment has none.
if [ -z "${HOME:-}" ]; then
  HOME=$(getent passwd "$(id -u)" | cut -d: -f6)
  export HOME
fi
export WINEARCH="${QUENTAX_WINEARCH:-win32}"
case "$WINEARCH" in
  win32)
    export WINEPREFIX="${QUENTAX_WINEPREFIX:-$HOME/.cache/quentax-wine}"
    wine_loader=wine
    ;;
  win64)
    export WINEPREFIX="${QUENTAX_WINEPREFIX:-$HOME/.cache/quentax-wine64}"
    # Debian's wine command prefers the 32-bit loader; a 64-bit prefix needs the 64-bit one.
    wine_loader=/usr/lib/wine/wine64
    ;;
  *)
    echo "QUENTAX_WINEARCH is '$WINEARCH', want win32 or win64" >&2
    return 1 2>/dev/null || exit 1
    ;;
esac
# Wine makes the prefix itself but not the folders above it.
mkdir -p "$(dirname "$WINEPREFIX")"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Runs a Windows program with its output in files, so that Wine's lingering service processes
# never hold the caller's pipes open. run_wine OUT ERR PROGRAM [ARGS...] < input
# (PROGRAM may also be one of Wine's own, such as wineboot).
run_wine() {
  local out=$1 err=$2
  shift 2
  "$wine_loader" "$@" >"$out" 2>"$err"
}
