#!/usr/bin/env bash
# A desktop session with a screen reader, for the page's screen-reader test:
# Xvfb, a D-Bus session with the accessibility bus, Orca at its default
# settings speaking through speech-dispatcher and espeak-ng into ALSA's null
# device, and a browser in a window showing the page. Runs until ended.
# Usage: screen_reader_session.sh chromium|firefox URL DIR RUNTIME QUIET
# DIR gets the display's number (display), Orca's debug log (orca.log) and
# the other programs' output. RUNTIME is the session's runtime folder, its
# sockets' place: a short path (a socket's path is limited to 107 bytes,
# which a folder deep in a clone can pass), which the caller removes. QUIET
# is how many seconds Firefox must have loaded nothing, once started, before
# the page is opened in it (firefox_started.py). Run it
# in a process and mount namespace of its own (unshare --pid --fork
# --mount-proc --mount): Orca refuses to start beside any other process
# named orca of the same user, and the display's socket stays private to
# the session; ending the namespace's first process ends them all.
set -euo pipefail
browser=$1
url=$2
dir=$3
runtime=$4
quiet=$5
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

mkdir -p "$dir/home" "$dir/config" "$dir/data" "$dir/cache" "$runtime" "$dir/profile"
chmod 700 "$runtime"
# Settings as on a fresh account: nothing of the user's.
export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache \
  XDG_RUNTIME_DIR=$runtime LANG=C.UTF-8 LC_ALL=C.UTF-8
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY

# Speech goes nowhere: speech-dispatcher's default (PulseAudio) would leave
# it waiting for a sound server.
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n' >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

# The display's socket in a folder of the session's own, and no lock file:
# a lock holds a process number of this namespace, which an X server outside
# would take for a dead one's. Only that folder: /tmp itself may hold the
# page and this session's folder.
mkdir -p /tmp/.X11-unix
mount -t tmpfs tmpfs /tmp/.X11-unix
Xvfb -displayfd 3 -nolock -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display.new" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
while [ ! -s "$dir/display.new" ]; do
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2; exit 1; }
  sleep 0.1
done
display=$(cat "$dir/display.new")
export DISPLAY=:$display

case $browser in
  chromium)
    # No offer to translate the German page.
    mkdir -p "$dir/profile/Default"
    echo '{"translate":{"enabled":false}}' >"$dir/profile/Default/Preferences"
    # As root, Chromium runs only without its sandbox.
    sandbox=()
    [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox --test-type)
    # shellcheck disable=SC2054 # the commas are within the options
    start_browser=(chromium "${sandbox[@]}" --user-data-dir="$dir/profile" --no-first-run --no-default-browser-check
      --disable-features=Translate --force-renderer-accessibility --window-position=0,0 --window-size=1280,1000 "$url")
    open_page=()
    ;;
  firefox)
    # Besides no first-run pages:
    # - no hidden New Tab page loaded ahead in the background, whose load
    #   the screen reader now and then takes for the page the user is on (it
    #   says "Finished loading New Tab" and reads that page from then on);
    # - a page's facts kept for assistive technology from the start, as a
    #   browser that has been read with for a while keeps them. Firefox
    #   starts keeping each kind (states, names...) only as a screen reader
    #   first asks for it, and answers that first question with what it has:
    #   asked first about the canvas as it got the focus, it told Orca 48
    #   only "focused, showing, visible", and Orca took the canvas for its
    #   focus without a word, so the first question was never said;
    # - no offer to translate the German page, as for Chromium: Firefox 140
    #   pops up its panel as the page loads, and the screen reader, as that
    #   window comes and goes, leaves focus mode.
    cat >"$dir/profile/user.js" <<'EOF'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("startup.homepage_welcome_url", "");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("browser.newtab.preload", false);
user_pref("accessibility.enable_all_cache_domains", true);
user_pref("browser.translations.enable", false);
EOF
    # The page is opened as a user opens one, in the browser already
    # running (in a window of its own, which gets the focus as the first
    # window did), once Firefox has loaded what it loads by itself as it
    # starts: its own pages ending their loads beside the page's can make
    # Orca miss the page's (firefox_started.py).
    export GNOME_ACCESSIBILITY=1
    start_browser=(firefox-esr --profile "$dir/profile" --width 1280 --height 1000 about:blank)
    open_page=(firefox-esr --profile "$dir/profile" --new-window "$url")
    ;;
  *) echo "usage: screen_reader_session.sh chromium|firefox URL DIR RUNTIME QUIET" >&2; exit 2 ;;
esac

export dir here quiet
# shellcheck disable=SC2016 # expanded by the session's shell
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/at-spi.log" 2>&1 &
  # Orca writes its log line by line only to a terminal: script gives it one.
  script -qfec "orca --debug-file=/dev/tty" "$dir/orca.log" </dev/null >/dev/null 2>&1 &
  until grep -q "SPEECH DISPATCHER: Speaking" "$dir/orca.log" 2>/dev/null; do sleep 0.1; done
  open_page=("${@:2:$1}")
  start_browser=("${@:$1+2}")
  if [ ${#open_page[@]} -eq 0 ]; then
    "${start_browser[@]}" >"$dir/browser.log" 2>&1 &
  else
    # Its first line once it listens, its second once Firefox has started.
    exec 5< <("$here/firefox_started.py" "$quiet" "$dir/started.log")
    read -r _ <&5 || { echo "firefox_started.py did not start" >&2; exit 1; }
    "${start_browser[@]}" >"$dir/browser.log" 2>&1 &
    read -r _ <&5 || { echo "firefox_started.py ended before Firefox had started" >&2; exit 1; }
    "${open_page[@]}" >>"$dir/browser.log" 2>&1
  fi
  mv "$dir/display.new" "$dir/display"
  wait' session "${#open_page[@]}" "${open_page[@]}" "${start_browser[@]}"
