#!/usr/bin/env bash
# The Debian package: built from a Release build of its own, unpacked into a temporary root
# (never installed), its files and metadata checked, and the unpacked program started twice
# as an ordinary user with a fresh home: it keeps its data in the user's data folder.
#   tst_paket.sh <source folder> <package build folder> <version>
set -euo pipefail
quelle=$1
paket=$2
version=$3
id=de.kadrelon.kadrelon

fehler() { echo "FEHLER: $*" >&2; exit 1; }

for werkzeug in dpkg-deb dpkg-shlibdeps file readelf desktop-file-validate appstreamcli sqlite3; do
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
root=$tmp/root
dpkg-deb -x "$deb" "$root"
prog=$root/usr/lib/kadrelon
for datei in usr/bin/kadrelon usr/lib/kadrelon/skarbel usr/lib/kadrelon/DB/Skarbel.mdb \
             usr/lib/kadrelon/SKARBEL.html usr/share/applications/$id.desktop \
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

# --- desktop entry and metadata ------------------------------------------------------------
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fehler "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fehler "appstreamcli validate"
grep -qx "Exec=kadrelon" "$root/usr/share/applications/$id.desktop" || fehler "Exec ist nicht kadrelon"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fehler "Icon ist nicht $id"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fehler "die Metadaten nennen die Version $version nicht als Release"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fehler "lintian meldet Fehler"
else
  echo "lintian fehlt: nicht geprüft"
fi

# --- the unpacked program, run as an ordinary user ---------------------------------------------
home=$tmp/home
laufzeit=$tmp/laufzeit
mkdir "$home" "$laufzeit"
chmod 700 "$laufzeit"
if [ "$(id -u)" -eq 0 ]; then
  if ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
    echo "Kein gewöhnlicher Benutzer (nobody mit setpriv): Programmstart nicht geprüft"
    exit 77
  fi
  chown nobody "$home" "$laufzeit"
  als=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
else
  # Our own unpacked files are ours to write: take the right away, as an installed program has it.
  find "$root" -type d -exec chmod a-w {} +
  als=()
fi
daten=$home/.local/share/skarbel
vorher=$(cd "$root" && find . -exec stat -c '%n %s %Y' {} + | sort)

# Runs the unpacked program as the user, offscreen, from its command on the PATH of the root.
starten() {
  "${als[@]}" env -i HOME="$home" XDG_RUNTIME_DIR="$laufzeit" PATH="$root/usr/bin:/usr/bin:/bin" LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=qt.accessibility.cache.debug=true \
    kadrelon >"$1" 2>&1 &
  pid=$!
}

# The offscreen platform shows nothing; Qt's accessibility log names each window shown, with
# its title and class. Waits for the main window with the title given; a message box shown
# instead (an error at the start) fails.
hauptfenster() {
  local log=$1 titel=$2
  for _ in $(seq 600); do
    if grep -E 'role=(Dialog|AlertMessage).*obj=QMessageBox' "$log" | grep -vq invisible; then
      cat "$log" >&2; fehler "beim Start erscheint eine Meldung"
    fi
    if grep -E "name=\"$titel\" role=Window .*obj=THauptForm\\(" "$log" | grep -vq invisible; then
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; fehler "das Programm endete beim Start"; }
    sleep 0.2
  done
  cat "$log" >&2
  fehler "kein Hauptfenster „$titel“"
}

beenden() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

starten "$tmp/start1.log"
hauptfenster "$tmp/start1.log" "Kadrelon an den Kreis"
# The delivered database was copied into the user's data folder and opened there: the start
# wrote its settings table into it.
[ -f "$daten/DB/Skarbel.mdb" ] || fehler "keine Datenbank in $daten/DB"
[ -n "$(sqlite3 "$daten/DB/Skarbel.mdb" "SELECT Wert FROM EINSTELLUNGEN WHERE Name='DBVersion'")" ] ||
  fehler "die Datenbank im Datenordner wurde nicht geöffnet"
[ "$(stat -c %U "$daten/DB/Skarbel.mdb")" = "$(stat -c %U "$home")" ] || fehler "die Datenbank gehört nicht dem Benutzer"
grep -qx "Pfad=$daten/DB" "$daten/SKARBEL.INI" || fehler "SKARBEL.INI: $(cat "$daten/SKARBEL.INI")"
beenden
[ "$(cd "$root" && find . -exec stat -c '%n %s %Y' {} + | sort)" = "$vorher" ] ||
  fehler "das Programm hat in seinem Ordner geschrieben"

# A second start works on the same data: a club entered in between names the window.
"${als[@]}" env -i HOME="$home" PATH=/usr/bin:/bin sqlite3 "$daten/DB/Skarbel.mdb" \
  "INSERT INTO VEREIN (VereinNr, Titel, Abkuerzung, Name) VALUES ('4711', '', 'SV', 'Tell Oberau')"
starten "$tmp/start2.log"
hauptfenster "$tmp/start2.log" "Kadrelon an den Kreis für 4711 SV Tell Oberau[^\"]*"
beenden
[ "$(sqlite3 "$daten/DB/Skarbel.mdb" 'SELECT COUNT(*) FROM VEREIN')" = 1 ] || fehler "die Daten des ersten Starts fehlen"
echo "Paket $deb geprüft"
