#!/bin/sh
# scripts/failed-tests on two small ctest logs: one with three real failures among passing tests
# whose names say "Failed", one where everything passed.
set -eu
script=$1
here=$(dirname "$0")
expected='	 76 - SaveDocument.AFailedSaveLeavesThePreviousFileIntact (Failed)
	 80 - BandLoop.ACancelBetweenBandsStillReleasesTheRuntime (SEGFAULT)
	 81 - Corpus.OpensEveryDocument (Timeout)'
got=$("$script" "$here/ctest_failures.log")
[ "$got" = "$expected" ] || { printf 'failures log gave:\n%s\n' "$got"; exit 1; }
got=$("$script" "$here/ctest_passes.log")
[ -z "$got" ] || { printf 'passes log gave:\n%s\n' "$got"; exit 1; }
echo ok
