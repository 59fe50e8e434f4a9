#!/usr/bin/env bash
# Builds and runs every test optimised (a Release build, -O3, warning-free as every build) and
# as a Debug build with the standard library's and
# our own assertions under AddressSanitizer with UndefinedBehaviorSanitizer, then the threaded
# tests (the plug-in, product and system tests, threads, locks, handles, sockets) under
# ThreadSanitizer; any sanitizer report stops the test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# Only these test sources are built for ThreadSanitizer: the plug-in, product and system
# folders whole, and the threaded tests of the other folders.
tsan_tests='/tests/(plugin|product|system)/|/(YThread|YSync|YModule|YLibrary|YSocket|YValueCreators|YValueBindingThreads|YRefCount|YXmlNodePool|YEventThread|MessageLoopCounter|YControlInvalidator|YWindowProc|YRepaintThreads|Win32Thread|Win32Synch|Win32Handle|Win32Socket|Win32Message|Win32Window|Win32Rebind|X11Presenter|EmbedHost|YPresetExchange|YPeakMeterThreads|YOmbrelMetersThreads|YPanelThreads|YMIDISettingsWindow|YPluginParameters|YSnapshots|YSnapshotThreads|YEditorBar|YEnvelopeGraphThreads|YEnvelopeGraphMenuThreads|YEditorStateLoadThreads)Test\.cpp$'

run() { # name, build type, extra cmake arguments...
  local dir="build/$1" type="$2"; shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest -j "$jobs" --output-on-failure --timeout 300)
}

run optimised Release
run sanitize Debug -DYOMBREL_SANITIZE=ON -DYOMBREL_BENCH=OFF
run tsan RelWithDebInfo -DYOMBREL_TSAN=ON -DYOMBREL_BENCH=OFF "-DYOMBREL_TEST_FILTER=$tsan_tests"
