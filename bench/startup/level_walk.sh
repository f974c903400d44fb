# shellcheck shell=bash
# Sourced by the bench scripts that play the real game up to a level
# (compare.sh, measure_rss.sh), after tests/e2e/game_driver.sh; the caller
# sets `game` (the binary) and defines fail MESSAGE.
# The driver's places and the caller's `game` are set elsewhere; `board` is
# read by the caller.
# shellcheck disable=SC2154,SC2034

# pick_level GRID ("15 15", "20 20"): the first level of a regular pack with
# that board, packs in the order of their folders, levels
# "packNN/levelMM.xml". Sets `data`, `level_file`, `pack_name`, `level_base`,
# `pack_index`, `level_number`, `pack_page`, `pack_cell` (where its card is on
# its page of the packs screen) and `board` (as game_driver.sh's board_of).
pick_level() {
  data="$(dirname "$game")/Resources"
  level_file="$(grep -l "grid=\"$1\"" "$data"/pack[0-9]*/level[0-9]*.xml | sort | head -n 1 || true)"
  [ -n "$level_file" ] || { echo "no level with a $1 board in $data" >&2; exit 1; }
  pack_name="$(basename "$(dirname "$level_file")")"
  level_base="$(basename "$level_file" .xml)"
  pack_index="$(find "$data" -maxdepth 1 -name 'pack[0-9]*' -printf '%f\n' | sort | grep -n -x -F "$pack_name" | cut -d: -f1)"
  level_number=$((10#${level_base#level}))
  # The packs screen pages 2 x 2 cards 280 x 216 apart, the first at (408, 282).
  pack_page=$(( (pack_index - 1) / 4 ))
  pack_cell="$(( 408 + (pack_index - 1) % 2 * 280 )) $(( 282 + ((pack_index - 1) % 4 / 2) * 216 ))"
  board="$(board_of "$level_file")"
}

# write_profile HOME MUSIC_VOLUME: a profile whose player has passed the
# tutorial, holds three hearts of three, and has every level of the data set
# open and every pack unlocked; its sounds are on.
write_profile() {
  local folder="$1/Kelvane/Picture Logic" file pack
  mkdir -p "$folder"
  {
    echo '<?xml version="1.0"?>'
    echo '<Players current="Bench">'
    echo "  <player name=\"Bench\" sound_volume=\"1\" music_volume=\"$2\" passed_tutorial=\"true\" game_cursor=\"false\">"
    echo '    <playeritems><item name="life" count="3" /></playeritems>'
    echo '    <levels>'
    for file in "$data"/pack[0-9]*/level[0-9]*.xml; do
      pack="$(basename "$(dirname "$file")")"
      echo "      <level name=\"$pack.$(basename "$file" .xml)\"><param key=\"is_open\" value=\"1\" /></level>"
    done
    echo '    </levels>'
    echo '    <packs>'
    for pack in "$data"/pack[0-9]*; do
      echo "      <pack name=\"$(basename "$pack")\"><param key=\"is_lock\" value=\"0\" /></pack>"
    done
    echo '    </packs>'
    echo '    <health increment="false" count="3" countdown="0" time_refill_heart="1800" />'
    echo '  </player>'
    echo '</Players>'
  } >"$folder/players.xml"
}

# walk_to_level: from the settled title to the picked level running, each
# step checked by the window it opens, the level by the line the game writes
# to its event log when it loads one.
walk_to_level() {
  local page started
  settle
  # shellcheck disable=SC2086
  click_until $title_play "open.Packs"
  settle
  for ((page = 0; page < pack_page; ++page)); do
    # shellcheck disable=SC2086
    click $packs_next_page
    sleep 1   # the page slides over
  done
  # shellcheck disable=SC2086
  click_until $pack_cell "open.Levels"
  settle
  # shellcheck disable=SC2046
  click_until $(level_cell "$level_number") "open.GP_Start"
  started="$(grep '^level\.' "$KELVANE_EVENT_LOG" | tail -n 1)"
  [ "$started" = "level.$pack_name.$level_base" ] \
    || fail "the level started is \"${started#level.}\", not $pack_name.$level_base"
  settle
  # shellcheck disable=SC2086
  click_until $start_play "close.GP_Start"
}
