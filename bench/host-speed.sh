#!/usr/bin/env bash
# The command-line host end to end beside a plain decode/encode copy of the same file, on one
# core: the median of interleaved rounds of whole-process times (/usr/bin/time), and the host's
# speed net of the copy. Then the peak memory of a long file.
#   bash bench/host-speed.sh [BUILD] [MINUTES] [ROUNDS] [LONG_MINUTES]
# BUILD defaults to build/release. The timed files go to a scratch folder on /dev/shm when it
# exists (so that the disk's write-back does not blur the figures), the long one (2.8 GB, and as
# much again out) to /tmp; both are removed at the end.
set -euo pipefail
build=${1:-build/release}
minutes=${2:-10}
rounds=${3:-3}
long=${4:-120}
host="$build/yombrel-host"
audio="$build/yhost-bench-audio"
plugin="$build/YOmbrel.vst3"
for tool in "$host" "$audio"; do
  [[ -x $tool ]] || { echo "no $tool: build it first (ybuild $build RelWithDebInfo)" >&2; exit 1; }
done
base=/tmp
[[ -d /dev/shm && -w /dev/shm ]] && base=/dev/shm
scratch=$(mktemp -d "$base/host-speed.XXXXXX")
longScratch=$(mktemp -d /tmp/host-speed-long.XXXXXX)
trap 'rm -rf "$scratch" "$longScratch"' EXIT
# One core, the last this shell may use (the first often takes the interrupts); CPU=N chooses.
cpu=${CPU:-$(taskset -pc $$ 2>/dev/null | sed 's/.*: *//; s/.*[,-]//' || echo 0)}
one() { taskset -c "$cpu" /usr/bin/time -f "%e %U %S %M" -o "$scratch/time" "$@" >/dev/null; cat "$scratch/time"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

seconds=$((minutes * 60))
"$audio" make "$scratch/in.wav" "$seconds"
declare -A elapsed memory
kinds=(copy host quiet)
for round in $(seq "$rounds"); do
  for kind in "${kinds[@]}"; do
    case $kind in
      copy) line=$(one "$audio" copy "$scratch/in.wav" "$scratch/copy.wav") ;;
      host) line=$(one "$host" process "$plugin" "$scratch/in.wav" "$scratch/out.wav") ;;
      quiet) line=$(one "$host" process "$plugin" "$scratch/in.wav" "$scratch/out.wav" --quiet) ;;
    esac
    read -r e u s m <<<"$line"
    elapsed[$kind]+="$e "
    memory[$kind]=$m
    echo "round $round  $kind: ${e} s elapsed (${u} s user, ${s} s system), ${m} kB peak"
  done
done
echo
echo "$minutes-minute stereo 48 kHz file, median of $rounds rounds, on CPU $cpu:"
copy=$(tr ' ' '\n' <<<"${elapsed[copy]}" | grep . | median)
for kind in "${kinds[@]}"; do
  t=$(tr ' ' '\n' <<<"${elapsed[$kind]}" | grep . | median)
  if [[ $kind == copy ]]; then
    printf '  %-28s %6.2f s  %8.0fx real time\n' "plain copy" "$t" "$(bc -l <<<"$seconds / $t")"
  else
    label="yombrel-host process"
    [[ $kind == quiet ]] && label="yombrel-host process --quiet"
    net=$(bc -l <<<"$t - $copy")
    printf '  %-28s %6.2f s  %8.0fx real time, %6.2f s net of the copy: %6.0fx\n' "$label" "$t" \
      "$(bc -l <<<"$seconds / $t")" "$net" "$(bc -l <<<"$seconds / $net")"
  fi
done

if (( long > 0 )); then
  rm -f "$scratch"/*.wav
  "$audio" make "$longScratch/long.wav" $((long * 60))
  line=$(one "$host" process "$plugin" "$longScratch/long.wav" "$longScratch/out.wav")
  read -r e u s m <<<"$line"
  echo "  $long-minute stereo 48 kHz file: ${e} s, peak memory $((m / 1024)) MB"
fi
