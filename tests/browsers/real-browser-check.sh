#!/usr/bin/env bash
# The Internet Cleaner on databases the real browsers wrote. In a throwaway home, Firefox ESR
# and Chromium (headless) visit a few pages of a local web server and each gets one bookmark
# on a visited page; `tidewell-cli browsers clean` then takes their Browsing History. sqlite3
# checks that the visits are gone, the bookmarks stay and every database is sound, and each
# browser must start again on its cleaned profile, record a new visit and exit cleanly.
# Not part of `make test` (each browser start takes seconds): `make test-browsers` and CI run it.
# It installs the browsers and sqlite3 when they are missing.
# Usage: tests/browsers/real-browser-check.sh [path/to/tidewell-cli]
set -uo pipefail

cli=$(realpath "${1:-build/bin/tidewell-cli}" 2>/dev/null)
[[ -x "$cli" ]] || { echo "FAIL: no tidewell-cli at ${1:-build/bin/tidewell-cli}"; exit 2; }

failures=0

pass() { echo "PASS: $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# check DESCRIPTION COMMAND...: one line for the check, counted when it fails.
check() {
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

install_missing() {
    local package missing=()
    for package in chromium firefox-esr sqlite3 python3; do
        [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" == "install ok installed" ]] ||
            missing+=("$package")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

install_missing || { echo "FAIL: the browsers could not be installed"; exit 2; }

work=$(mktemp -d)
server=
cleanup() {
    [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
export XDG_DATA_HOME=$HOME/.local/share XDG_STATE_HOME=$HOME/.local/state
export XDG_RUNTIME_DIR=$work/run
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications" "$work/site" "$work/share" \
    "$work/root"
mkdir -m 700 "$XDG_RUNTIME_DIR"

sql() { sqlite3 -batch -noheader "$@"; }

# --- A local web site ---------------------------------------------------------------------
for page in one two three after; do
    printf '<!DOCTYPE html><title>Page %s</title><p>%s</p>\n' "$page" "$page" \
        >"$work/site/$page.html"
done
python3 -u -c '
import functools, http.server, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.serve_forever()' "$work/site" >"$work/port" &
server=$!
for _ in $(seq 50); do
    [[ -s "$work/port" ]] && break
    sleep 0.1
done
port=$(cat "$work/port")
[[ -n "$port" ]] || { echo "FAIL: the local web server did not start"; exit 2; }
site=http://127.0.0.1:$port

# --- The browsers, each visiting one page per start --------------------------------------
ff_profile=$HOME/.mozilla/firefox/check.default
cr_data=$XDG_CONFIG_HOME/chromium
cr_history=$cr_data/Default/History
mkdir -p "$ff_profile"
cat >"$HOME/.mozilla/firefox/profiles.ini" <<EOF
[General]
StartWithLastProfile=1

[Profile0]
Name=default
IsRelative=1
Path=check.default
Default=1
EOF

# Browsers read GSettings schemas and the like from the machine's data folders; only
# tidewell-cli gets the fixture's, so it finds just the two entries copied into the home.
browser_env=(env XDG_DATA_DIRS=/usr/local/share:/usr/share)
cr_flags=(--headless=new --user-data-dir="$cr_data" --no-first-run --disable-gpu)
[[ $(id -u) -eq 0 ]] && cr_flags+=(--no-sandbox)

# A screenshot loads the page, records the visit and quits: Firefox writes places.sqlite as
# it exits.
firefox_visit() {
    timeout 120 "${browser_env[@]}" firefox-esr --headless --no-remote --profile "$ff_profile" \
        --screenshot "$work/firefox.png" "$site/$1.html" >>"$work/firefox.log" 2>&1
}

# Dumping the page loads it, records the visit and quits; Chromium writes History on exit.
chromium_visit() {
    timeout 120 "${browser_env[@]}" chromium "${cr_flags[@]}" --dump-dom "$site/$1.html" \
        >>"$work/chromium.log" 2>&1
}

no_corruption_in() {
    ! grep -Eqi 'malformed|corrupt' "$1"
}

visits_all() {
    local browser=$1 page status=0
    for page in one two three; do
        "${browser}_visit" "$page" || status=$?
    done
    return $status
}

check "Firefox ESR visited three pages headless" visits_all firefox
check "Chromium visited three pages headless" visits_all chromium

ff_places=$ff_profile/places.sqlite
# Firefox's moz_places and Chromium's urls both name the page and count its visits.
rows() { sql "$1" "select count(*) from $2"; }
visited_rows() { sql "$1" "select count(*) from $2 where url like '$site/%' and visit_count > 0"; }
site_rows() { sql "$1" "select count(*) from $2 where url like '$site/%'"; }
visits_of() { sql "$1" "select visit_count from $2 where url = '$site/$3.html'"; }
ff_bookmarked() {
    test "$(sql "$ff_places" "select count(*) from moz_bookmarks b join moz_places p
        on p.id = b.fk where p.url = '$site/two.html'")" = 1
}
cr_bookmarked() { grep -q "\"$site/two.html\"" "$cr_data/Default/Bookmarks"; }
check "Firefox recorded the visits in places.sqlite" \
    test "$(visited_rows "$ff_places" moz_places)" = 3
check "Chromium recorded the visits in History" test "$(visited_rows "$cr_history" urls)" = 3

# --- One bookmark each, on the page two ---------------------------------------------------
# Firefox keeps foreign_count up to date with triggers of its own connection, so the row
# gets it here as the browser would.
now_us=$(($(date +%s) * 1000000))
sql "$ff_places" "
begin;
insert into moz_bookmarks (type, fk, parent, position, title, dateAdded, lastModified, guid)
select 1, p.id, f.id, (select count(*) from moz_bookmarks where parent = f.id), 'Page two',
       $now_us, $now_us, 'checkbkmk001'
from moz_places p, moz_bookmarks f where p.url = '$site/two.html' and f.guid = 'toolbar_____';
update moz_places set foreign_count = foreign_count + 1 where url = '$site/two.html';
commit;"
ff_bookmarks=$(rows "$ff_places" moz_bookmarks)
check "Firefox has the bookmark on a visited page" ff_bookmarked

# Chromium's own file; without a checksum it is read as it is.
cat >"$cr_data/Default/Bookmarks" <<EOF
{
   "roots": {
      "bookmark_bar": {
         "children": [ {
            "date_added": "13370000000000000",
            "guid": "6f1c1ad2-1a8e-4b7c-9d35-6a0c2e1b7f01",
            "id": "4",
            "name": "Page two",
            "type": "url",
            "url": "$site/two.html"
         } ],
         "date_added": "13370000000000000",
         "date_modified": "13370000000000000",
         "guid": "0bc5d13f-2cba-5d74-951f-3f233fe6c908",
         "id": "1",
         "name": "Bookmarks bar",
         "type": "folder"
      },
      "other": {
         "children": [ ],
         "date_added": "13370000000000000",
         "date_modified": "0",
         "guid": "82b081ec-3dd3-529c-8475-ab6c344590dd",
         "id": "2",
         "name": "Other bookmarks",
         "type": "folder"
      },
      "synced": {
         "children": [ ],
         "date_added": "13370000000000000",
         "date_modified": "0",
         "guid": "4cf2e351-0e85-532b-bb37-df045d8f8d0f",
         "id": "3",
         "name": "Mobile bookmarks",
         "type": "folder"
      }
   },
   "version": 1
}
EOF

# --- The clean ---------------------------------------------------------------------------
cli_env=(env XDG_DATA_DIRS="$work/share" XDG_CONFIG_DIRS="$work/share"
    TIDEWELL_SYSROOT="$work/root")
cp /usr/share/applications/firefox-esr.desktop /usr/share/applications/chromium.desktop \
    "$XDG_DATA_HOME/applications/"
"${cli_env[@]}" "$cli" browsers --json >"$work/list.json" 2>"$work/list.err"
# What the Browsing History row of a browser (its catalogue key) says a clean would take.
history_measure() {
    python3 -c '
import json, sys
for browser in json.load(open(sys.argv[1]))["browsers"]:
    for category in browser["categories"]:
        if browser["key"] == sys.argv[2] and category["name"] == "Browsing History":
            print(category["measure"])' "$work/list.json" "$1" 2>/dev/null
}
for key in Firefox Chromium; do
    measure=$(history_measure "$key")
    check "tidewell-cli finds $key's history: ${measure:-nothing}" \
        test -n "$measure" -a "$measure" != "0 items"
done

clean() {
    "${cli_env[@]}" "$cli" browsers clean "$1" --category "Browsing History" --yes \
        >"$work/clean-$1.txt" 2>&1
    local status=$?
    cat "$work/clean-$1.txt"
    return $status
}
check "tidewell-cli cleaned Firefox's Browsing History (exit 0)" clean Firefox
check "tidewell-cli cleaned Chromium's Browsing History (exit 0)" clean Chromium

# --- What the clean left -----------------------------------------------------------------
integrity_ok() {
    test "$(sql "$1" 'pragma integrity_check')" = ok
}
ff_left() {
    sql "$ff_places" "select url || ' ' || visit_count || ' ' || ifnull(last_visit_date, 'none')
        from moz_places where url like '$site/%'"
}

check "Firefox: places.sqlite passes integrity_check" integrity_ok "$ff_places"
check "Firefox: no visit left" test "$(rows "$ff_places" moz_historyvisits)" = 0
check "Firefox: only the bookmarked page stays, without visits ($(ff_left | tr '\n' ';'))" \
    test "$(ff_left)" = "$site/two.html 0 none"
check "Firefox: every bookmark stays" test "$(rows "$ff_places" moz_bookmarks)" = "$ff_bookmarks"
check "Chromium: History passes integrity_check" integrity_ok "$cr_history"
check "Chromium: no visited url left" test "$(site_rows "$cr_history" urls)" = 0
check "Chromium: no visit left" test "$(rows "$cr_history" visits)" = 0
check "Chromium: the bookmark stays" cr_bookmarked

# --- Each browser starts again on its cleaned profile -----------------------------------
: >"$work/firefox.log"
: >"$work/chromium.log"
check "Firefox ESR starts again on the cleaned profile and exits with 0" firefox_visit after
check "Firefox reports no damaged database" no_corruption_in "$work/firefox.log"
check "Firefox kept places.sqlite (no copy set aside as corrupt)" \
    test -z "$(find "$ff_profile" -maxdepth 1 -name '*.corrupt' -print -quit)"
check "Firefox recorded the new visit in the cleaned places.sqlite" \
    test "$(visits_of "$ff_places" moz_places after)" = 1
check "Firefox still has the bookmark" ff_bookmarked
check "Firefox: places.sqlite passes integrity_check after the restart" integrity_ok "$ff_places"
check "Chromium starts again on the cleaned profile and exits with 0" chromium_visit after
check "Chromium reports no damaged database" no_corruption_in "$work/chromium.log"
check "Chromium recorded the new visit in the cleaned History" \
    test "$(visits_of "$cr_history" urls after)" = 1
check "Chromium still has the bookmark" cr_bookmarked
check "Chromium: History passes integrity_check after the restart" integrity_ok "$cr_history"

if [[ $failures -ne 0 ]]; then
    echo "== Browser output"
    cat "$work/firefox.log" "$work/chromium.log"
    echo "Real-browser check: $failures failed"
    exit 1
fi
echo "Real-browser check: all passed"
