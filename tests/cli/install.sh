#!/usr/bin/env bash
# Installing the game as a player's desktop gets it: `cmake --install` of the
# build tree the suite already built into a scratch prefix, the installed
# program run from another folder (its data found beside it, then through
# XDG_DATA_DIRS), the desktop entry, app metadata, icons and manual checked
# with the desktop's own tools, and the Debian package made, listed and
# checked by lintian as Debian checks its own packages.
#
#   install.sh BRICKBREAKER SOURCE_DIR
set -euo pipefail
bin=$1
src=$2
build=$(dirname "$bin")
source "$(dirname "$0")/common.bash"
for tool in cmake cpack dpkg-deb desktop-file-validate appstreamcli man identify lintian; do
  command -v "$tool" >/dev/null || fail "missing $tool (scripts/bootstrap installs it)"
done

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(tail -5 "$work/install.log")"
game=$prefix/games/brickbreaker
data=$prefix/share/games/brickbreaker
app_id=com.brickbreaker.game
[[ -x $game && -f $data/Levels/1 && -f $data/scenes/game.toml ]] || fail "program or data not installed"

# --- The installed program, run from elsewhere ------------------------------
# Nothing but the prefix may serve: no override, and XDG data folders that
# hold no copy of the game (not even one installed on this machine).
unset BRICKBREAKER_DATA
export XDG_DATA_DIRS=$work/no-data XDG_DATA_HOME=$work/home
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
info=$("$game" level-info 1) || fail "level-info 1: $info"
grep -q '"LevelNumber":1,"LimitLevel":30' <<<"$info" || fail "level-info 1: $info"
"$game" check-levels >"$work/check.log" || fail "check-levels: $(cat "$work/check.log")"
line=$("$game" --headless --autoplay --level 1 --seed 1)
grep -q '"level":1,"result":"Won"' <<<"$line" || fail "autoplay: $line"
# Headless, the bot plays in a scratch folder: the player's stays as it was (the
# window test sees the window keep its progress there).
[[ ! -e $XDG_DATA_HOME/brickbreaker ]] || fail "the headless bot wrote into the player's folder"
[[ -z $(ls -A "$work/elsewhere") ]] || fail "the program wrote into its working folder"

# It reads the prefix's own data, not a copy elsewhere: a change there shows.
sed -i '2s/.*/7/' "$data/Levels/1"
"$game" level-info 1 | grep -q '"LimitLevel":7' || fail "level 1 not read from $data"
# Moved away from the program, the data is found through XDG_DATA_DIRS, in
# Debian's folder for games or straight in the data folder.
for place in games/brickbreaker brickbreaker; do
  mkdir -p "$(dirname "$work/xdg/$place")"
  mv "$data" "$work/xdg/$place"
  XDG_DATA_DIRS="relative:$work/no-data:$work/xdg" "$game" level-info 1 | grep -q '"LimitLevel":7' ||
    fail "level 1 not found through XDG_DATA_DIRS in $place"
  mv "$work/xdg/$place" "$data"
done
# Found nowhere: the error names where the data belongs.
mv "$data" "$work/data-away"
if out=$("$game" level-info 1); then fail "level-info with no data: $out"; fi
grep -q "$data/Levels/1" <<<"$out" || fail "the missing data is not named: $out"
mv "$work/data-away" "$data"
cd "$src"

# --- Version, help and manual: one definition ------------------------------
version=$(sed -n 's/^project(brickbreaker VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[[ $("$game" --version) == "brickbreaker $version" ]] || fail "--version: $("$game" --version)"
help=$("$game" --help)
for section in EXAMPLES FILES ENVIRONMENT "EXIT STATUS"; do
  grep -q "^$section:" <<<"$help" || fail "--help has no $section"
done
manual=$prefix/share/man/man6/brickbreaker.6.gz
[[ -f $manual ]] || fail "no manual installed"
warnings=$(MANWIDTH=100 man --warnings -E UTF-8 -l "$manual" 2>&1 >"$work/manual.txt") || true
[[ -z $warnings ]] || fail "the manual has roff problems: $warnings"
# Every option and command the help shows is in the manual.
mapfile -t options < <(grep -oE -- '--[a-z][a-z-]+' <<<"$help" | sort -u)
((${#options[@]} > 10)) || fail "too few options found in --help: ${options[*]}"
for option in "${options[@]}" level-info check-levels "store dump" "store get"; do
  grep -qF -- "$option" "$work/manual.txt" || fail "the manual lacks $option"
done

# --- Desktop entry, metadata, icons ----------------------------------------
entry=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$entry" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" ||
  fail "metainfo does not validate: $(cat "$work/appstream.log")"
grep -q "^Exec=brickbreaker$" "$entry" || fail "the entry does not start brickbreaker"
grep -q "^Icon=$app_id$" "$entry" || fail "the entry's icon is not $app_id"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo lacks release $version"
for line in '<project_license>MIT</project_license>' '<metadata_license>CC0-1.0</metadata_license>' \
  '<url type="homepage">' '<url type="bugtracker">' '<screenshot type="default">' \
  '<content_attribute id="money-advertising">'; do
  grep -qF "$line" "$metainfo" || fail "metainfo lacks $line"
done
# The metadata names the screenshots the build takes, every one of them.
mapfile -t shots < <(sed -n 's|.*<image[^>]*>.*/\([a-z]*\.png\)</image>.*|\1|p' "$metainfo")
[[ ${shots[*]} == "play.png map.png win.png start.png" ]] || fail "metainfo's screenshots: ${shots[*]}"
for shot in "${shots[@]}"; do
  grep -q "^screenshot $shot" "$src/desktop/screenshots.script" || fail "the script takes no $shot"
done
for size in 16 22 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
  [[ $(identify -format '%m %wx%h' "$icon") == "PNG ${size}x$size" ]] || fail "icon $icon"
done

# --- The Debian package ----------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work/package"/brickbreaker_"$version"_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
grep -v '/Levels/.' "$work/contents"
for file in usr/games/brickbreaker usr/share/games/brickbreaker/Levels/1 \
  usr/share/games/brickbreaker/scenes/game.toml "usr/share/applications/$app_id.desktop" \
  "usr/share/metainfo/$app_id.metainfo.xml" "usr/share/icons/hicolor/256x256/apps/$app_id.png" \
  usr/share/man/man6/brickbreaker.6.gz usr/share/doc/brickbreaker/copyright \
  usr/share/doc/brickbreaker/changelog.gz usr/share/doc/brickbreaker/built-in-libraries; do
  grep -qx "./$file" "$work/contents" || fail "the package lacks /$file"
done
# The notices of the code built into the program travel with it (Box2D's among them).
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/brickbreaker/built-in-libraries \
  >"$work/built-in" || fail "cannot read built-in-libraries"
# Each package's part is its Debian copyright file as it stands.
section() { # PACKAGE: its part of built-in-libraries, less the blank line before the next
  awk -v head="==== $1 " 'index($0, head) == 1 { on = 1; getline; next }
    on && /^==== / { exit } on' "$work/built-in" | sed '${/^$/d}'
}
for package in juce-modules-source-data libcli11-dev libtomlplusplus-dev nlohmann-json3-dev \
  libfmt-dev; do
  grep -q "^==== $package " "$work/built-in" || fail "built-in-libraries lacks $package"
  cmp -s <(section "$package") "/usr/share/doc/$package/copyright" ||
    fail "built-in-libraries does not hold $package's copyright file as it stands"
done
[[ $(grep -c '/Levels/[0-9]' "$work/contents") == $(ls "$src/Levels" | wc -l) ]] ||
  fail "the package does not hold every level"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16 \
  libsqlite3-0 libtomlplusplus libfmt fonts-dejavu-core; do
  grep -q "$package" <<<"$depends" || fail "the package does not depend on $package"
done
# The physics is built into the program, from source, the same everywhere.
! grep -q libbox2d <<<"$depends" || fail "the package depends on Debian's libbox2d"
# No path of the build machine in the program (a sanitizer build, never
# shipped, keeps its object files' paths for its reports).
dpkg-deb -x "$deb" "$work/unpacked"
if ! grep -qa __asan_init "$work/unpacked/usr/games/brickbreaker"; then
  ! grep -qF "$src" "$work/unpacked/usr/games/brickbreaker" || fail "the program holds the build path $src"
fi
# Lintian, pedantic, with no error or warning (the notes it prints are
# kept in the log: a debug tree's program has no checked libc calls).
lintian --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"
cat "$work/lintian.log"
echo "PASS"
