/*
 * Holds the German texts the exchange shows: fixed messages as string constants, and small
 * functions that insert file names, a version code, an extension or a discipline name into a
 * sentence. Dateiliste() formats a list of names as German prose, and the archive texts build on
 * it, picking singular or plural wording by the number of names. Several constants break their
 * lines with "\r\n" inside the string, so the text itself carries line ends.
 */
#pragma once

#include <QString>
#include <QStringList>

// The exchange's own texts, used by the rules and by the exchange dialog alike.
namespace Austauschtexte {

// Reading start data
inline const QString KeineCfgDatei = QStringLiteral("Im Laufwerk befindet sich keine *.CFG-Datei");
inline const QString KeineStammdaten = QStringLiteral("Es wurden keine Stammdaten zum Einlesen gefunden");
inline const QString KeineVeranstaltungenVorhanden = QStringLiteral("Es sind keine Veranstaltungen vorhanden");
inline const QString KeineVeranstaltungenAusgewaehlt = QStringLiteral("Es wurden keine Veranstaltungen ausgewählt");
// The first line is spaced out letter by letter, and CR LF pairs break the text into three lines.
inline const QString StammdatenLoeschenWarnung =
    QStringLiteral("A C H T U N G!!!\r\nVon den ausgewählten Veranstaltungen werden die\r\nStammdaten gelöscht");
inline const QString DateienLoeschenTitel = QStringLiteral("Datenimport");
inline const QString DateienLoeschenFrage = QStringLiteral("Möchten Sie die eingelesenen Dateien jetzt löschen?");
inline const QString NeustartNotwendig = QStringLiteral("Die Stammdaten sind übernommen. Es ist ein Neustart notwendig");
inline const QString AuswahlOhne = QStringLiteral("Übernehmen der Stammdaten ohne Auswahl");
inline const QString AuswahlMit = QStringLiteral("Übernehmen der Stammdaten mit Auswahl");
inline const QString AuswahlUndVeranstaltungen = QStringLiteral("Übernehmen der Stammdaten und Veranstaltungen");

// Event pairing
inline const QString ZuvieleVeranstaltungen = QStringLiteral("Es wurden zuviele Veranstaltungen ausgewählt");
inline const QString KeineVeranstaltung = QStringLiteral("Es wurde keine Veranstaltung ausgewählt");
inline const QString BeideSeiten = QStringLiteral("Bei dieser Auswahl müssen beide Seiten vorhanden sein");
// Two spaces on each side set the arrow apart from the names it stands between.
inline const QString PaarTrenner = QStringLiteral("  <----->  ");

// Writing start data
inline const QString NichtAlleFehlerfrei = QStringLiteral(
    "Es sind noch nicht alle Veranstaltungen fehlerfrei.\n\rMöchten Sie nur die fehlerfreien Veranstaltungen ausgeben?");
// The message names the menu command „Startdaten einlesen“, so it has to match that command's
// wording.
inline const QString KeineStartdaten = QStringLiteral(
    "Die Datenbank enthält noch keine Startdaten: es ist kein Verein eingetragen.\n"
    "Bitte lesen Sie die Startdaten des Verbandes zuerst mit „Startdaten einlesen“ ein.");
inline const QString AusgabeFertig = QStringLiteral("Die Startdaten wurden im angegebenen Laufwerk ausgegeben");
// „A“, „A“ und „B“, „A“, „B“ und „C“
inline QString Dateiliste(const QStringList &namen)
{
    // Each name is put between German quotation marks „ and “ before the list is joined.
    QStringList genannt;
    for (const QString &name : namen)
        genannt << QStringLiteral("„") + name + QStringLiteral("“");
    // Example: {"A", "B", "C"} gives letzter "„C“" and leaves two names, so the result is "„A“,
    // „B“ und „C“". A single name comes back alone, and an empty list gives an empty string.
    const QString letzter = genannt.isEmpty() ? QString() : genannt.takeLast();
    return genannt.isEmpty() ? letzter : genannt.join(QStringLiteral(", ")) + QStringLiteral(" und ") + letzter;
}
// The club's archive of an earlier output, beside new loose files.
inline QString AlteArchiveEntfernt(const QStringList &namen)
{
    // Exactly one name takes the singular sentence; any other count takes the plural one.
    return namen.size() == 1
               ? QStringLiteral("Das ältere Archiv %1 einer früheren Ausgabe wurde gelöscht, weil es nicht zu den "
                                "neuen Dateien passt.")
                     .arg(Dateiliste(namen))
               : QStringLiteral("Die älteren Archive %1 einer früheren Ausgabe wurden gelöscht, weil sie nicht zu den "
                                "neuen Dateien passen.")
                     .arg(Dateiliste(namen));
}
inline QString AlteArchiveGeblieben(const QStringList &namen, const QString &grund)
{
    // The reason for failing is added after the sentence on a line of its own, in parentheses.
    return (namen.size() == 1
                ? QStringLiteral("Das ältere Archiv %1 einer früheren Ausgabe konnte nicht gelöscht werden; es enthält "
                                 "nicht die neuen Daten. Bitte löschen Sie es, bevor Sie die Dateien weitergeben.")
                : QStringLiteral("Die älteren Archive %1 einer früheren Ausgabe konnten nicht gelöscht werden; sie "
                                 "enthalten nicht die neuen Daten. Bitte löschen Sie sie, bevor Sie die Dateien "
                                 "weitergeben."))
               .arg(Dateiliste(namen))
           + QStringLiteral("\n(%1)").arg(grund);
}
// A file under the archive's name that another user owns in a shared folder: left as it is.
inline QString AlteArchiveFremd(const QStringList &namen)
{
    // Exactly one name takes the singular sentence; any other count takes the plural one.
    return (namen.size() == 1
                ? QStringLiteral("Die Datei %1 trägt den Namen des Archivs, gehört aber einem anderen Benutzer und wurde "
                                 "so gelassen, wie sie ist. Sie enthält nicht die neuen Daten: Bitte geben Sie sie "
                                 "nicht mit den Dateien weiter.")
                : QStringLiteral("Die Dateien %1 tragen den Namen des Archivs, gehören aber einem anderen Benutzer und "
                                 "wurden so gelassen, wie sie sind. Sie enthalten nicht die neuen Daten: Bitte geben "
                                 "Sie sie nicht mit den Dateien weiter."))
        .arg(Dateiliste(namen));
}

// Version checks and other stops of the import
inline QString VersionskennungFalsch(const QString &kennung)
{
    // The expected code stands alone on the second line, after the CR LF.
    return QStringLiteral("Die Versionskennung der Eingabedateien muss\r\n") + kennung + QStringLiteral(" sein.");
}
inline const QString VersionZuAlt =
    QStringLiteral("Sie können nur Daten ab der Versionsnummer   L   einlesen\r\nDie Datei kann nicht verarbeitet werden.");
inline const QString MitgliedsdateiVersion =
    QStringLiteral("Die Mitgliedsdatei hat eine falsche Versionsnummer.\r\nDie Datei kann nicht verarbeitet werden.");
inline const QString MitgliedsdateiFehlt = QStringLiteral("Es fehlt die   Mitgliedsdatei   auf dem Laufwerk");
inline QString KeineDateiMitEndung(const QString &endung)
{
    // The extension is quoted with plain double quotes, not the German quotation marks used
    // elsewhere.
    return QStringLiteral("Im Laufwerk befindet sich keine Datei, mit der\r\nEndung \"") + endung + u'"';
}
inline QString DisziplinDoppelt(const QString &name)
{
    // The discipline name sits on its own line between double quotes, followed by two more lines.
    return QStringLiteral("Der Name der Disziplin ist schon vorhanden\r\n\"") + name
           + QStringLiteral("\"\r\nDie Verarbeitung wird abgebrochen\r\nBenachrichtigen Sie bitte den Ersteller der Dateien");
}

} // namespace Austauschtexte
