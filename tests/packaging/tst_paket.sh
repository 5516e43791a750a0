#!/usr/bin/env bash
# The Debian package: built from a Release build of its own, unpacked into a temporary root
# (never installed) whose path holds a blank, its files and metadata checked, and the unpacked
# program started as root and as an ordinary user, each with a home of its own: it keeps their
# data in their data folders and leaves its own folder as the package put it; without a home
# folder it says so once and ends.
#   tst_paket.sh <source folder> <package build folder> <version>
set -euo pipefail
quelle=$1
paket=$2
version=$3
id=de.kadrelon.kadrelon

fehler() { echo "FEHLER: $*" >&2; exit 1; }

for werkzeug in dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file readelf desktop-file-validate appstreamcli sqlite3; do
  command -v "$werkzeug" >/dev/null || fehler "$werkzeug fehlt: scripts/install-deps.sh installiert es"
done

# --- build -------------------------------------------------------------------------------
rm -f "$paket"/kadrelon_*.deb
cmake -S "$quelle" -B "$paket" -DCMAKE_BUILD_TYPE=Release -DSKARBEL_PAKET=ON >/dev/null
cmake --build "$paket" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target package >"$paket/paketbau.log" 2>&1 ||
  { tail -40 "$paket/paketbau.log"; fehler "das Paket wurde nicht gebaut"; }
deb=$paket/kadrelon_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fehler "$deb fehlt; gebaut wurde: $(ls "$paket"/*.deb 2>/dev/null)"

# --- control fields ----------------------------------------------------------------------
feld() { dpkg-deb -f "$deb" "$1"; }
[ "$(feld Package)" = kadrelon ] || fehler "Package: $(feld Package)"
[ "$(feld Version)" = "$version" ] || fehler "Version: $(feld Version)"
[ "$(feld Section)" = misc ] || fehler "Section: $(feld Section)"
[ "$(feld Priority)" = optional ] || fehler "Priority: $(feld Priority)"
[[ "$(feld Maintainer)" == *"Kadrelon an den Kreis <"*@*">" ]] || fehler "Maintainer: $(feld Maintainer)"
abhaengig=$(feld Depends)
# Computed from the executable, and the plugins no library dependency names.
for p in libqt6widgets6 libqt6sql6 libzip4 libsqlite3-0 libqt6sql6-sqlite fonts-liberation2 qt6-translations-l10n; do
  [[ ", $abhaengig," == *", $p "* || ", $abhaengig," == *", $p,"* ]] || fehler "Depends ohne $p: $abhaengig"
done
# The help opens through xdg-open; Debian 12's qt6-qpa-plugins holds nothing the program uses.
[ "$(feld Recommends)" = xdg-utils ] || fehler "Recommends: $(feld Recommends)"
beschreibung=$(feld Description)
[[ "$beschreibung" == *"Kadrelon an den Kreis"* && "$beschreibung" == *Schützenverein* ]] ||
  fehler "Description: $beschreibung"
# No maintainer scripts: removing the package touches no user's data.
steuerung=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$steuerung" = "control md5sums " ] || fehler "Steuerdateien: $steuerung"

# --- files -------------------------------------------------------------------------------
tmp=$(mktemp -d)
aufraeumen() {
  if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; fi
  chmod -R u+w "$tmp" 2>/dev/null || true
  rm -rf "$tmp"
}
trap aufraeumen EXIT
chmod 755 "$tmp"
# A blank in the path: the command must quote every path it builds.
basis="$tmp/mit Leerzeichen"
mkdir "$basis"
chmod 755 "$basis"
root=$basis/root
dpkg-deb -x "$deb" "$root"
prog=$root/usr/lib/kadrelon
for datei in usr/bin/kadrelon usr/lib/kadrelon/skarbel usr/lib/kadrelon/DB/Skarbel.mdb \
             usr/lib/kadrelon/SKARBEL.html usr/lib/kadrelon/kadrelon-installiert usr/share/applications/$id.desktop \
             usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg \
             usr/share/doc/kadrelon/copyright usr/share/doc/kadrelon/changelog.gz \
             usr/share/man/man1/kadrelon.1.gz usr/share/lintian/overrides/kadrelon; do
  [ -f "$root/$datei" ] || fehler "$datei fehlt im Paket"
done
for g in 16 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${g}x$g/apps/$id.png
  [ -f "$png" ] || fehler "Icon ${g}x$g fehlt"
  [ "$(file -b "$png" | grep -o '[0-9]* x [0-9]*')" = "$g x $g" ] || fehler "Icon ${g}x$g: $(file -b "$png")"
done
[ -x "$root/usr/bin/kadrelon" ] && [ -x "$prog/skarbel" ] || fehler "Programm nicht ausführbar"
cmp -s "$prog/SKARBEL.html" "$quelle/docs/SKARBEL.html" || fehler "SKARBEL.html ist nicht die Hilfe aus docs/"
# The delivered database: the tables of the schema, no data.
tabellen=$(sqlite3 "$prog/DB/Skarbel.mdb" "SELECT COUNT(*) FROM sqlite_master WHERE type='table'")
[ "$tabellen" -ge 8 ] || fehler "gelieferte Datenbank mit $tabellen Tabellen"
[ "$(sqlite3 "$prog/DB/Skarbel.mdb" 'SELECT COUNT(*) FROM VEREIN')" = 0 ] || fehler "gelieferte Datenbank nicht leer"
# Nothing leads back to the build or the source tree.
! readelf -d "$prog/skarbel" | grep -q 'R\(UN\)\?PATH' || fehler "skarbel hat einen RPATH"
! grep -rlIF -e "$quelle/" "$root" || fehler "eine Datei des Pakets nennt den Quell- oder Buildordner"

# The copyright file is machine-readable and states the terms as they are.
copyright=$root/usr/share/doc/kadrelon/copyright
[ "$(head -1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fehler "copyright ist nicht im maschinenlesbaren Format"
grep -qx "Files: \*" "$copyright" && grep -q "^Copyright: " "$copyright" && grep -q "^License: " "$copyright" ||
  fehler "copyright ohne Files, Copyright oder License"
grep -q "No licence has been granted" "$copyright" || fehler "copyright sagt nicht, dass keine Lizenz erteilt ist"
# The changelog keeps every release the metadata name, the packaged one on top.
zcat "$root/usr/share/doc/kadrelon/changelog.gz" >"$tmp/changelog"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$version" ] || fehler "changelog beginnt nicht mit $version"
eintraege=$(dpkg-parsechangelog -l "$tmp/changelog" --all --format rfc822 | sed -n 's/^Version: //p')
for r in $(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/$id.metainfo.xml" | cut -d'"' -f2); do
  grep -qx "$r" <<<"$eintraege" || fehler "changelog ohne den Eintrag der Version $r"
done
# The manual page names what decides where the data live.
handbuch=$(zcat "$root/usr/share/man/man1/kadrelon.1.gz")
for v in HOME XDG_DATA_HOME; do
  grep -q "^\.B $v\$" <<<"$handbuch" || fehler "kadrelon(1) nennt $v nicht"
done

# --- desktop entry and metadata ------------------------------------------------------------
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fehler "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fehler "appstreamcli validate"
grep -qx "Exec=kadrelon" "$root/usr/share/applications/$id.desktop" || fehler "Exec ist nicht kadrelon"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fehler "Icon ist nicht $id"
grep -qx "Name=Kadrelon an den Kreis" "$root/usr/share/applications/$id.desktop" || fehler "Name ist nicht Kadrelon an den Kreis"
# English keys, each with its German translation.
for k in GenericName Comment Keywords; do
  grep -q "^$k=" "$root/usr/share/applications/$id.desktop" && grep -q "^$k\[de\]=" "$root/usr/share/applications/$id.desktop" ||
    fehler "$k ohne $k[de]"
done
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fehler "die Metadaten nennen die Version $version nicht als Release"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fehler "lintian meldet Fehler"
else
  echo "lintian fehlt: nicht geprüft"
fi

# --- the unpacked program, run as root and as an ordinary user ---------------------------------
# Each user gets a home and a runtime folder of their own.
anlegen() { mkdir "$1"; chmod 700 "$1"; [ -z "${2:-}" ] || chown "$2" "$1"; }
if [ "$(id -u)" -eq 0 ]; then
  if ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
    echo "Kein gewöhnlicher Benutzer (nobody mit setpriv): Programmstart nicht geprüft"
    exit 77
  fi
  benutzer=nobody
  als=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  anlegen "$tmp/roothome"
  anlegen "$tmp/rootlaufzeit"
else
  # Our own unpacked files are ours to write: take the right away, as an installed program has it.
  find "$root" -type d -exec chmod a-w {} +
  benutzer=$(id -un)
  als=()
fi
home=$tmp/home
anlegen "$home" "$benutzer"
anlegen "$tmp/laufzeit" "$benutzer"
daten=$home/.local/share/skarbel

# The command through a link in another folder, as a user's own bin/ may hold it.
links=$basis/links
mkdir "$links"
chmod 755 "$links"
ln -s "$root/usr/bin/kadrelon" "$links/kadrelon"

# The program folder as the package put it: every name, mode, size, time and content.
abbild() { (cd "$root" && find . -printf '%p %m %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }
vorher=$(abbild)
unveraendert() { [ "$(abbild)" = "$vorher" ] || fehler "das Programm hat in seinem Ordner geschrieben ($1)"; }

# Runs the unpacked program offscreen: starten <log> <home or empty for none> <runtime folder>
# <command> [prefix...], the command a name on the PATH of the root or a path.
starten() {
  local log=$1 heim=$2 laufzeit=$3 befehl=$4
  shift 4
  local umgebung=(XDG_RUNTIME_DIR="$laufzeit" PATH="$root/usr/bin:/usr/bin:/bin" LANG=C.UTF-8
                  QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=qt.accessibility.cache.debug=true)
  [ -z "$heim" ] || umgebung+=(HOME="$heim")
  "$@" env -i "${umgebung[@]}" "$befehl" >"$log" 2>&1 &
  pid=$!
}

# The offscreen platform shows nothing; Qt's accessibility log names each window shown, with
# its title and class, and each box with its text.
gezeigt() { grep -E "$2" "$1" | grep -v invisible || true; }

# Waits for the main window with the title given; a message box shown instead (an error at
# the start) fails.
hauptfenster() {
  local log=$1 titel=$2
  for _ in $(seq 600); do
    [ -z "$(gezeigt "$log" 'role=(Dialog|AlertMessage).*obj=QMessageBox')" ] || { cat "$log" >&2; fehler "beim Start erscheint eine Meldung"; }
    [ -z "$(gezeigt "$log" "name=\"$titel\" role=Window .*obj=THauptForm\\(")" ] || return 0
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; fehler "das Programm endete beim Start"; }
    sleep 0.2
  done
  cat "$log" >&2
  fehler "kein Hauptfenster „$titel“"
}

# Waits for the one message box of a start that cannot go on; its text must hold the text given.
meldung() {
  local log=$1 text=$2
  for _ in $(seq 600); do
    [ -z "$(gezeigt "$log" 'obj=THauptForm\(')" ] || { cat "$log" >&2; fehler "ein Hauptfenster erscheint"; }
    if [ -n "$(gezeigt "$log" 'role=AlertMessage.*obj=QMessageBox')" ]; then
      grep -qF "name=\"$text" "$log" || { cat "$log" >&2; fehler "die Meldung ist nicht „$text …“"; }
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; fehler "das Programm endete ohne Meldung"; }
    sleep 0.2
  done
  cat "$log" >&2
  fehler "keine Meldung „$text“"
}

# Ends the program as a shutdown does (SIGTERM to the process the command started); the
# command must pass the program's exit status on, and the lock file beside the database goes.
beenden() {
  local erwartet=$1 sperre=${2:-} status=0
  kill -TERM "$pid"
  wait "$pid" || status=$?
  pid=
  [ "$status" = "$erwartet" ] || fehler "Rückgabewert $status statt $erwartet"
  [ -z "$sperre" ] || [ ! -e "$sperre" ] || fehler "die Sperrdatei $sperre blieb zurück"
}

# The data folder of one user: theirs alone, with the database the start opened.
datenordner() {
  local ordner=$1 eigner=$2
  [ "$(stat -c '%a %U' "$ordner")" = "700 $eigner" ] || fehler "$ordner: $(stat -c '%a %U' "$ordner")"
  [ "$(stat -c '%a %U' "$ordner/DB/Skarbel.mdb")" = "600 $eigner" ] || fehler "$ordner/DB/Skarbel.mdb: $(stat -c '%a %U' "$ordner/DB/Skarbel.mdb")"
  [ -n "$(sqlite3 "$ordner/DB/Skarbel.mdb" "SELECT Wert FROM EINSTELLUNGEN WHERE Name='DBVersion'")" ] ||
    fehler "die Datenbank in $ordner wurde nicht geöffnet"
  grep -qx "Pfad=$ordner/DB" "$ordner/SKARBEL.INI" || fehler "SKARBEL.INI: $(cat "$ordner/SKARBEL.INI")"
}

# Root, who may write the program folder, keeps the data in root's own data folder too, and
# what root reads in stays there.
if [ "$(id -u)" -eq 0 ]; then
  rootdaten=$tmp/roothome/.local/share/skarbel
  starten "$tmp/root.log" "$tmp/roothome" "$tmp/rootlaufzeit" kadrelon
  hauptfenster "$tmp/root.log" "Kadrelon an den Kreis"
  beenden 0 "$rootdaten/DB/Skarbel.mdb.lock"
  datenordner "$rootdaten" root
  unveraendert root
  sqlite3 "$rootdaten/DB/Skarbel.mdb" \
    "INSERT INTO VEREIN (VereinNr, Titel, Abkuerzung, Name) VALUES ('0815', '', 'SG', 'Schützengilde Root')"
else
  echo "Nicht als root gestartet: der Lauf als root ist nicht geprüft"
fi

# A new user starts with the empty database, here through a link to the command.
starten "$tmp/start1.log" "$home" "$tmp/laufzeit" "$links/kadrelon" "${als[@]}"
hauptfenster "$tmp/start1.log" "Kadrelon an den Kreis"
beenden 0 "$daten/DB/Skarbel.mdb.lock"
datenordner "$daten" "$benutzer"
[ "$(sqlite3 "$daten/DB/Skarbel.mdb" 'SELECT COUNT(*) FROM VEREIN')" = 0 ] || fehler "der neue Benutzer hat fremde Daten"
unveraendert "$benutzer"

# A second start works on the same data: a club entered in between names the window.
"${als[@]}" env -i HOME="$home" PATH=/usr/bin:/bin sqlite3 "$daten/DB/Skarbel.mdb" \
  "INSERT INTO VEREIN (VereinNr, Titel, Abkuerzung, Name) VALUES ('4711', '', 'SV', 'Tell Oberau')"
starten "$tmp/start2.log" "$home" "$tmp/laufzeit" kadrelon "${als[@]}"
hauptfenster "$tmp/start2.log" "Kadrelon an den Kreis für 4711 SV Tell Oberau[^\"]*"
beenden 0 "$daten/DB/Skarbel.mdb.lock"
[ "$(sqlite3 "$daten/DB/Skarbel.mdb" 'SELECT COUNT(*) FROM VEREIN')" = 1 ] || fehler "die Daten des ersten Starts fehlen"

# Without a home folder: one message naming the data folder, no main window, and the program
# ends with an error status once the box is gone (here closed by the shutdown).
fremdheim=$tmp/fremdheim
mkdir "$fremdheim"
chmod 555 "$fremdheim"
for fall in ohne nicht-beschreibbar; do
  if [ "$fall" = ohne ]; then
    heim=
    text="Das Programm kann seinen Datenordner „\$HOME/.local/share/skarbel“ nicht anlegen: Die Umgebungsvariable HOME ist nicht gesetzt."
  else
    heim=$fremdheim
    text="Das Programm kann seinen Datenordner „$fremdheim/.local/share/skarbel“ nicht anlegen: Zugriff verweigert."
  fi
  starten "$tmp/heim-$fall.log" "$heim" "$tmp/laufzeit" kadrelon "${als[@]}"
  meldung "$tmp/heim-$fall.log" "$text"
  beenden 1
  [ "$(gezeigt "$tmp/heim-$fall.log" 'role=AlertMessage.*obj=QMessageBox' | wc -l)" = 1 ] ||
    { cat "$tmp/heim-$fall.log" >&2; fehler "mehr als eine Meldung ohne Heimordner ($fall)"; }
  [ -z "$(gezeigt "$tmp/heim-$fall.log" 'obj=THauptForm\(')" ] || fehler "ein Hauptfenster ohne Heimordner ($fall)"
  [ -z "$(ls -A "$fremdheim")" ] || fehler "im fremden Heimordner wurde geschrieben"
done
unveraendert "ohne Heimordner"
echo "Paket $deb geprüft"
