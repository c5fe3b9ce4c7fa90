#!/bin/sh
# Orvella set-up, build, launch and test.
#   ./build.sh run     install what is missing, build, launch the application
#   ./build.sh test    install what is missing, build, run every test
#   ./build.sh build   install what is missing and build only
#   ./build.sh sanitize  build with AddressSanitizer and UndefinedBehaviorSanitizer into its own
#                        folder ($ORVELLA_SANITIZE_DIR, else build-sanitize) and run every test
#                        so: any finding, a leak included, fails the run
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build="${ORVELLA_BUILD_DIR:-$here/build}"
what="${1:-run}"
sanitize=""
if [ "$what" = sanitize ]; then
    build="${ORVELLA_SANITIZE_DIR:-$here/build-sanitize}"
    sanitize="-DORVELLA_SANITIZE=ON"
fi

install_missing() {
    missing=""
    for p in $(grep -v '^#' "$here/debian-packages.txt" | grep -v '^$'); do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

configure_and_build() {
    # In CI a compiler warning fails the build, also in a build folder configured before.
    werror=""
    if [ "${CI:-}" = true ]; then werror="-DORVELLA_WERROR=ON"; fi
    if [ ! -f "$build/build.ninja" ]; then
        launcher=""
        if command -v ccache >/dev/null 2>&1; then launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
        cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ORVELLA_BUILD_TYPE:-RelWithDebInfo}" $launcher $sanitize $werror
    elif [ -n "$werror" ]; then
        cmake -S "$here" -B "$build" $werror
    fi
    cmake --build "$build" -j "$(nproc)"
}

install_missing
configure_and_build

case "$what" in
run)
    shift || true
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        exec xvfb-run -a "$build/src/orvella" "$@"
    fi
    exec "$build/src/orvella" "$@"
    ;;
test)
    cd "$build"
    status=0
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600 || status=$?
    # Every peer program and font the tests compare against is installed above, so no test may
    # skip for want of one: the log names each skipped test and its reason.
    log="$build/Testing/Temporary/LastTest.log"
    skipped=$(grep -h '^\[  SKIPPED \] [A-Za-z].* ms)$' "$log" 2>/dev/null | sed 's/^\[  SKIPPED \] /  /' || true)
    reasons=$(grep -h -A1 ': Skipped$' "$log" 2>/dev/null | grep -v ': Skipped$' | grep -v '^--$' | sort | uniq -c || true)
    if [ -z "$skipped" ]; then
        echo "Skipped tests: none; every peer program and font the tests compare against is installed."
    else
        echo "Skipped tests:"
        echo "$skipped"
        echo "Their reasons:"
        echo "$reasons"
        if echo "$reasons" | grep -q -i 'not installed'; then
            echo "A test skipped for want of a peer program: install it from debian-packages.txt." >&2
            status=1
        fi
    fi
    exit "$status"
    ;;
sanitize)
    cd "$build"
    supp="$here/tools/sanitize"
    ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1" \
    LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp" \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 1800
    ;;
build) ;;
*) echo "usage: $0 run|test|build|sanitize" >&2; exit 2 ;;
esac
