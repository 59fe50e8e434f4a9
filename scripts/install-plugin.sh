#!/usr/bin/env bash
# Installs a built plug-in for the current user: the VST 3 bundle into ~/.vst3, the VST 2
# library with its style definition into ~/.vst, and the named styles into the folder where the
# plug-in looks for them first (the user's data folder, "Corvalen/YTexturedStyles" under
# $XDG_CONFIG_HOME or ~/.config). With YOMBREL_ROOT set, that folder stands in for the home, as
# it does for the plug-in itself.
#
#   bash scripts/install-plugin.sh [build folder]      (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/release}"
license="DejaVu-Fonts-License.txt"
for item in "$build/YOmbrel.vst3/Contents/x86_64-linux/YOmbrel.so" \
            "$build/YOmbrel.vst3/Contents/x86_64-linux/ystyle.yrf" \
            "$build/YOmbrel.so" "$build/ystyle.yrf" "$build/$license" \
            "$build/YTexturedStyles/Default.yrf" "$build/YTexturedStyles/Default (light).yrf"; do
  if [ ! -f "$item" ]; then
    echo "install-plugin: $item is missing; build first (bash scripts/build.sh)" >&2
    exit 1
  fi
done

if [ -n "${YOMBREL_ROOT:-}" ]; then
  case "$YOMBREL_ROOT" in
    /*) ;;
    *) echo "install-plugin: YOMBREL_ROOT must be an absolute path" >&2; exit 1 ;;
  esac
  home="${YOMBREL_ROOT%/}"
  config="$home/.config"
else
  home="${HOME:?HOME is not set}"
  config="${XDG_CONFIG_HOME:-$home/.config}"
  case "$config" in /*) ;; *) config="$home/.config" ;; esac
fi

# Each item is copied beside its target and moved into place, so that a host scanning the
# folder never sees a half-copied plug-in.
place() {
  local source="$1" target="$2"
  mkdir -p "$(dirname "$target")"
  rm -rf "$target.installing"
  cp -R "$source" "$target.installing"
  rm -rf "$target"
  mv "$target.installing" "$target"
}

place "$build/YOmbrel.vst3" "$home/.vst3/YOmbrel.vst3"
for file in YOmbrel.so ystyle.yrf "$license"; do
  place "$build/$file" "$home/.vst/$file"
done
styles="$config/Corvalen/YTexturedStyles"
for file in "Default.yrf" "Default (light).yrf" "$license"; do
  place "$build/YTexturedStyles/$file" "$styles/$file"
done

echo "Installed YOmbrel:"
echo "  VST 3   $home/.vst3/YOmbrel.vst3"
echo "  VST 2   $home/.vst/YOmbrel.so"
echo "  styles  $styles"
