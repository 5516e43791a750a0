/*
 * Implements a record navigator: a row of tool buttons and keyboard shortcuts that move through,
 * insert, edit, post and cancel records of one Dataset. The navigator keeps a list of named
 * groups, each tied to a dataset, a title panel, a focus control and a form page. Choosing a group
 * highlights its panel, switches the data source and rebuilds the button hints from inflected
 * German word templates. Button states are recomputed from the dataset on each of its signals.
 * Clicks and keys both end in klick, which first hands on or drops an open cell editor and
 * rechecks that the button still applies. Keys arrive through an application-wide event filter.
 */
#include "globalnavigator.h"

#include "aktionswaechter.h"
#include "dataset.h"
#include "eingabeabschluss.h"
#include "navigatorsymbole.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QTableWidget>
#include <QToolButton>

// Shared by every navigator: the previous key, so a second plain Escape can cancel; a key handled
// by another navigator counts as well.
int TcxGlobalNavigator::LastKey = 0;
Qt::KeyboardModifiers TcxGlobalNavigator::LastShift = Qt::NoModifier;

namespace {

// Records one page of the page buttons.
constexpr int Seitenlaenge = 10;

// Lower case of the letters A to Z only; umlauts stay as they are.
QString asciiKlein(const QString &text)
{
    QString ergebnis = text;
    // Only A–Z are shifted to a–z, so "Zu" becomes "zu" while "Ä" stays as it is; name matching
    // here is case-blind for plain letters only.
    for (QChar &c : ergebnis) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return ergebnis;
}

// The hint of one button for group name n: templates of inflected words and fixed text.
QString hintText(int index, const QString &n, THintGeneration g)
{
    // i inflects a template word for the group's gender, d the demonstrative. Example, feminine
    // group "Meisterschaft": i("Zu") gives "Zur", i("erst") gives "ersten", so First reads "Zur
    // ersten Meisterschaft gehen".
    auto i = [g](const char *wort) { return TcxGlobalNavigator::InflectWord(QString::fromUtf8(wort), g); };
    auto d = [g](const char *wort) { return TcxGlobalNavigator::InflectDemonstrative(QString::fromUtf8(wort), g); };
    const QString b = QStringLiteral(" ");
    switch (index) {
    case TcxGlobalNavigator::First: return i("Zu") + b + i("erst") + b + n + QStringLiteral(" gehen");
    case TcxGlobalNavigator::PriorPage: return n + QStringLiteral(" zurückblättern");
    case TcxGlobalNavigator::Prior: return i("Zu") + b + i("vorig") + b + n + QStringLiteral(" gehen");
    case TcxGlobalNavigator::Next: return i("Zu") + b + i("nächst") + b + n + QStringLiteral(" gehen");
    case TcxGlobalNavigator::NextPage: return n + QStringLiteral(" vorblättern");
    case TcxGlobalNavigator::Last: return i("Zu") + b + i("letzt") + b + n + QStringLiteral(" gehen");
    case TcxGlobalNavigator::Insert: return i("Ein") + b + i("neu") + b + n + QStringLiteral(" einfügen");
    case TcxGlobalNavigator::Append: return i("Ein") + b + i("neu") + b + n + QStringLiteral(" anfügen");
    case TcxGlobalNavigator::Delete: return i("Dies") + b + n + QStringLiteral(" löschen");
    case TcxGlobalNavigator::Edit: return i("Dies") + b + n + QStringLiteral(" bearbeiten");
    case TcxGlobalNavigator::Post: return i("Dies") + b + n + QStringLiteral(" speichern");
    case TcxGlobalNavigator::Cancel:
        // Feminine gives d("dies") = "dieser": "Die Änderungen an dieser Meisterschaft verwerfen".
        return QStringLiteral("Die Änderungen an ") + d("dies") + b + n + QStringLiteral(" verwerfen");
    case TcxGlobalNavigator::Refresh: return i("Dies") + b + n + QStringLiteral(" erneut abrufen");
    case TcxGlobalNavigator::SaveBookmark: return i("Dies") + b + n + QStringLiteral(" merken");
    case TcxGlobalNavigator::GotoBookmark: return i("Zu") + b + i("gemerkt") + b + n + QStringLiteral(" gehen");
    case TcxGlobalNavigator::Filter: return QStringLiteral("Einen Filter für ") + n + QStringLiteral(" festlegen");
    }
    // Any index outside the button set gets no hint.
    return {};
}

bool istInsertZustand(const Dataset *ds)
{
    return ds && ds->zustand() == Dataset::Zustand::Einfuegen;
}

} // namespace

// --- TNavigationGroup ---

TNavigationGroup::TNavigationGroup()
    : HighlightColor(QApplication::palette().color(QPalette::Highlight)),
      HighlightTextColor(QApplication::palette().color(QPalette::HighlightedText))
{
}

void TNavigationGroup::Assign(const TNavigationGroup &quelle)
{
    // Copies only the name, data source, title panel, focus control and page; hint generation and
    // highlight colours keep the values the target already had.
    GroupName = quelle.GroupName;
    DataSource = quelle.DataSource;
    TitlePanel = quelle.TitlePanel;
    ActivationFocus = quelle.ActivationFocus;
    FormPage = quelle.FormPage;
}

QString TNavigationGroup::GetDisplayName() const
{
    // An unnamed group shows the class name; SetCurrentGroup matches against this name.
    return GroupName.isEmpty() ? QStringLiteral("TNavigationGroup") : GroupName;
}

// --- Navigator ---

TcxGlobalNavigator::TcxGlobalNavigator(QWidget *formular, QWidget *parent)
    : QWidget(parent), m_formular(formular)
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(1);
    for (int i = 0; i < AnzahlKnoepfe; ++i) {
        auto *knopf = new QToolButton(this);
        knopf->setIcon(NavigatorSymbol(i));
        knopf->setIconSize(QSize(16, 16));
        // NoFocus keeps a click from taking the focus off the edited control, so the focused cell
        // editor stays focused and klick can still find it and hand it on.
        knopf->setFocusPolicy(Qt::NoFocus);
        knopf->setAutoRaise(true);
        knopf->setMinimumSize(24, 22);
        // Each button captures its own index, which is also its number in the button enum that
        // klick and knopfAktiv switch on.
        connect(knopf, &QToolButton::clicked, this, [this, i] { knopfGeklickt(i); });
        zeile->addWidget(knopf);
        m_knoepfe[size_t(i)] = knopf;
    }
    // Every key press in the program passes eventFilter; nimmtTasteAn narrows that down to this
    // navigator's form.
    qApp->installEventFilter(this);
    knoepfeAktualisieren();
}

TcxGlobalNavigator::~TcxGlobalNavigator()
{
    // Stop reacting to keys before anything is taken apart.
    m_wirdZerstoert = true;
    setEnabled(false);
    qApp->removeEventFilter(this);
    // Dropped here so a dataset signal during the rest of the teardown cannot reach
    // knoepfeAktualisieren.
    for (const auto &v : std::as_const(m_datasetVerbindungen))
        disconnect(v);
}

TNavigationGroup &TcxGlobalNavigator::addGroup(const QString &name, Dataset *dataSource, THintGeneration hints,
                                               int formPage)
{
    TNavigationGroup g;
    g.GroupName = name;
    g.DataSource = dataSource;
    g.HintGeneration = hints;
    g.FormPage = formPage;
    Groups.append(g);
    // A reference into Groups; it stays valid only until the list is changed again.
    return Groups.last();
}

void TcxGlobalNavigator::setDataSource(Dataset *ds)
{
    if (m_dataSource == ds)
        return;
    for (const auto &v : std::as_const(m_datasetVerbindungen))
        disconnect(v);
    m_datasetVerbindungen.clear();
    m_dataSource = ds;
    // The bookmark is a row position in the old dataset, so it is forgotten when the source
    // changes.
    m_lesezeichen = -1;
    if (ds) {
        // State, content and current-row changes each recompute every button.
        m_datasetVerbindungen << connect(ds, &Dataset::zustandGeaendert, this, [this] { knoepfeAktualisieren(); })
                              << connect(ds, &Dataset::datenGeaendert, this, [this] { knoepfeAktualisieren(); })
                              << connect(ds, &Dataset::satzGewechselt, this, [this] { knoepfeAktualisieren(); });
    }
    knoepfeAktualisieren();
}

// --- Groups ---

void TcxGlobalNavigator::SetCurrentGroupIndex(int value)
{
    // The same index does nothing: no hook call and no highlight.
    if (value == m_currentGroupIndex)
        return;
    if (OnChangeGroup) {
        bool erlaubt = true;
        // The hook can veto by clearing erlaubt; the group then stays as it was.
        OnChangeGroup(*this, value, erlaubt);
        if (!erlaubt)
            return;
    }
    QString neuerName;
    const int alt = m_currentGroupIndex;
    // Puts back the colours saved when the old group's panel was highlighted, before the new
    // panel's colours are saved.
    if (alt >= 0 && alt < Groups.size() && Groups[alt].TitlePanel) {
        QWidget *panel = Groups[alt].TitlePanel;
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, m_savedPanelColor);
        p.setColor(QPalette::WindowText, m_savedPanelFontColor);
        panel->setPalette(p);
    }
    m_currentGroupIndex = value;
    // An index outside Groups, such as -1, clears the data source and the shown name, so every
    // button becomes disabled.
    if (value >= 0 && value < Groups.size()) {
        const TNavigationGroup &g = Groups[value];
        neuerName = g.GetDisplayName();
        if (g.TitlePanel) {
            QWidget *panel = g.TitlePanel;
            QPalette p = panel->palette();
            m_savedPanelColor = p.color(QPalette::Window);
            m_savedPanelFontColor = p.color(QPalette::WindowText);
            p.setColor(QPalette::Window, g.HighlightColor);
            p.setColor(QPalette::WindowText, g.HighlightTextColor);
            panel->setAutoFillBackground(true);
            panel->setPalette(p);
        }
        setDataSource(g.DataSource);
        if (AutoFocus)
            FocusActivationControl();
    } else {
        setDataSource(nullptr);
    }
    if (m_groupInfoLabel)
        m_groupInfoLabel->setText(neuerName);
    if (m_groupInfoBarItem)
        m_groupInfoBarItem->setText(QStringLiteral("  ") + neuerName);
    m_currentGroup = neuerName;
    UpdateHints();
    emit gruppeGewechselt();
}

void TcxGlobalNavigator::SetCurrentGroup(const QString &value)
{
    // A blank or whitespace-only name deselects every group.
    if (value.trimmed().isEmpty()) {
        SetCurrentGroupIndex(-1);
        updateGeometry();
        return;
    }
    const QString gesucht = asciiKlein(value);
    // Case-blind for A–Z only: "MITGLIED" finds "Mitglied"; with duplicate names the first one
    // wins.
    for (int i = 0; i < Groups.size(); ++i) {
        if (asciiKlein(Groups[i].GetDisplayName()) == gesucht) {
            m_currentGroup = Groups[i].GetDisplayName();
            SetCurrentGroupIndex(i);
            return;
        }
    }
    // An unknown name leaves the selection alone and sets m_currentGroup back to the selected
    // group's name.
    const int c = m_currentGroupIndex;
    m_currentGroup = (c >= 0 && c < Groups.size()) ? Groups[c].GetDisplayName() : QString();
    updateGeometry();
}

void TcxGlobalNavigator::NextGroupOnPage(bool vorwaerts)
{
    const int c = m_currentGroupIndex;
    if (c < 0 || c >= Groups.size())
        return;
    const int seite = Groups[c].FormPage;
    const int n = int(Groups.size());
    int ziel = c;
    if (vorwaerts) {
        // c+1 .. last, then 0 .. c
        for (int k = 1; k <= n; ++k) {
            // Wraps round the list; k runs up to n, so at worst the walk ends at c itself, which
            // SetCurrentGroupIndex ignores. Example: pages [1,2,1,1] and c=3 forward gives k=1,
            // i=0, page 1, so the target is 0.
            const int i = (c + k) % n;
            if (Groups[i].FormPage == seite) {
                ziel = i;
                break;
            }
        }
    } else {
        // c-1 down to 0, then last down to c
        for (int k = 1; k <= n; ++k) {
            // C++ % keeps the sign of a negative operand, so n is added back. Backward from c=0
            // with n=4: (-1 % 4 + 4) % 4 = 3.
            const int i = ((c - k) % n + n) % n;
            if (Groups[i].FormPage == seite) {
                ziel = i;
                break;
            }
        }
    }
    SetCurrentGroupIndex(ziel);
}

QWidget *TcxGlobalNavigator::FocusActivationControl()
{
    if (m_wirdZerstoert)
        return nullptr;
    const int c = m_currentGroupIndex;
    if (c < 0 || c >= Groups.size())
        return nullptr;
    QWidget *ziel = Groups[c].ActivationFocus;
    // A hidden, disabled or non-focusable target is left alone and null is returned.
    if (!ziel || !ziel->isVisible() || !ziel->isEnabled() || ziel->focusPolicy() == Qt::NoFocus)
        return nullptr;
    ziel->setFocus(Qt::OtherFocusReason);
    return ziel;
}

// --- Hints ---

QString TcxGlobalNavigator::InflectWord(const QString &wort, THintGeneration gender)
{
    // Only the comparison uses lower case; the suffix goes onto the word as given. "zu" becomes
    // zum or zur; in the feminine and neuter the listed words take -en and the others -e or -es;
    // in the masculine every word other than "zu" takes -en, so "Dies" becomes "Diesen".
    const QString w = asciiKlein(wort);
    static const QString gelistet = QStringLiteral("/erst/vorig/letzt/nächst/gemerkt");
    switch (gender) {
    case THintGeneration::hgNone:
        return {};
    case THintGeneration::hgMasculin:
        return wort + (w == u"zu" ? QStringLiteral("m") : QStringLiteral("en"));
    case THintGeneration::hgFeminin:
        if (w == u"zu")
            return wort + QStringLiteral("r");
        // The word is searched with a leading slash so that it matches from the start of an entry
        // in the list.
        return wort + (gelistet.contains(u'/' + w) ? QStringLiteral("en") : QStringLiteral("e"));
    case THintGeneration::hgNeutral:
        if (w == u"zu")
            return wort + QStringLiteral("m");
        return wort + (gelistet.contains(u'/' + w) ? QStringLiteral("en") : QStringLiteral("es"));
    }
    return {};
}

QString TcxGlobalNavigator::InflectDemonstrative(const QString &wort, THintGeneration gender)
{
    if (gender == THintGeneration::hgNone)
        return {};
    // Any word other than "dies" comes back unchanged.
    if (asciiKlein(wort) != u"dies")
        return wort;
    return wort + (gender == THintGeneration::hgFeminin ? QStringLiteral("er") : QStringLiteral("em"));
}

void TcxGlobalNavigator::UpdateHints()
{
    const int c = m_currentGroupIndex;
    if (c >= 0 && c < Groups.size()) {
        const TNavigationGroup &g = Groups[c];
        for (int i = 0; i < AnzahlKnoepfe; ++i) {
            // hgNone clears every tooltip; the hints use GroupName itself, not the display-name
            // fallback. With no current group the tooltips keep their old text.
            m_knoepfe[size_t(i)]->setToolTip(g.HintGeneration == THintGeneration::hgNone
                                                 ? QString()
                                                 : hintText(i, g.GroupName, g.HintGeneration));
        }
    }
    updateGeometry();
}

// --- Buttons ---

void TcxGlobalNavigator::setKnopfSichtbar(int index, bool sichtbar)
{
    if (index >= 0 && index < AnzahlKnoepfe)
        m_knoepfe[size_t(index)]->setVisible(sichtbar);
}

void TcxGlobalNavigator::verbergeKnoepfe(std::initializer_list<int> indizes)
{
    for (int i : indizes)
        setKnopfSichtbar(i, false);
}

bool TcxGlobalNavigator::knopfSichtbar(int index) const
{
    // isHidden reports the button's own setting even while the navigator itself is not shown.
    return index >= 0 && index < AnzahlKnoepfe && !m_knoepfe[size_t(index)]->isHidden();
}

QString TcxGlobalNavigator::hint(int index) const
{
    return index >= 0 && index < AnzahlKnoepfe ? m_knoepfe[size_t(index)]->toolTip() : QString();
}

bool TcxGlobalNavigator::knopfAktiv(int index) const
{
    const Dataset *ds = m_dataSource;
    // A disabled navigator, no dataset or a closed dataset disables every button.
    if (!isEnabled() || !ds || !ds->istOffen())
        return false;
    const bool bearbeitet = ds->wirdBearbeitet();
    const int pos = ds->position();
    const int anzahl = ds->anzahl();
    switch (index) {
    case First:
    case PriorPage:
    case Prior:
        return anzahl > 0 && pos > 0;
    case Next:
    case NextPage:
    case Last:
        // Example: 5 records at position 4 enable Prior but not Next (4 < 4 fails); position -1
        // (no current row) and insert state also disable the forward buttons.
        return anzahl > 0 && pos >= 0 && pos < anzahl - 1 && !istInsertZustand(ds);
    case Insert:
    case Append:
        // A plain flag: the buttons only follow a change of it at the next knoepfeAktualisieren.
        return EinfuegenErlaubt;
    case Refresh:
    case Filter:
        return true;
    case Delete:
    case SaveBookmark:
        return !ds->istLeer();
    case Edit:
        return !bearbeitet && !ds->istLeer();
    case Post:
    case Cancel:
        return bearbeitet;
    case GotoBookmark:
        return m_lesezeichen >= 0;
    }
    return false;
}

void TcxGlobalNavigator::klick(int index)
{
    // The first check keeps a button that does not apply from touching an open editor.
    if (!knopfAktiv(index))
        return;
    // A cell editor still open hands its text to the record first (a cancel drops it), so
    // the action works on what the officer sees.
    QWidget *bereich = m_formular ? m_formular.data() : window();
    // Cancel drops the open editor; SaveBookmark and Filter leave it open; every other action
    // hands its text on first, and when the value is refused it throws and the action does not
    // run.
    if (index == Cancel)
        Eingabeabschluss::editorVerwerfen(bereich);
    else if (index != SaveBookmark && index != Filter)
        Eingabeabschluss::editorUebernehmen(bereich);
    // Checked again because handing on the editor can change the dataset's state and so what
    // applies.
    if (!knopfAktiv(index))
        return;
    // knopfAktiv just returned true, which needs a dataset, so there is one to dereference.
    Dataset &ds = *m_dataSource;
    switch (index) {
    case First: ds.ersterSatz(); break;
    // Clamped to the ends: position 3 goes to max(0, -7) = 0; with 25 records, position 20 on
    // NextPage goes to min(24, 30) = 24.
    case PriorPage: ds.geheZu(qMax(0, ds.position() - Seitenlaenge)); break;
    case Prior: ds.vorherigerSatz(); break;
    case Next: ds.naechsterSatz(); break;
    case NextPage: ds.geheZu(qMin(ds.anzahl() - 1, ds.position() + Seitenlaenge)); break;
    case Last: ds.letzterSatz(); break;
    case Insert:
    case Append: ds.einfuegen(); break;
    case Delete: ds.loeschen(); break;
    case Edit: ds.bearbeiten(); break;
    case Post: ds.speichern(); break;
    case Cancel: ds.abbrechen(); break;
    case Refresh: ds.aktualisieren(); break;
    case SaveBookmark: m_lesezeichen = ds.position(); break;
    case GotoBookmark:
        // Clamped when records have gone: a bookmark of 12 with 10 records left goes to 9.
        ds.geheZu(qMin(m_lesezeichen, ds.anzahl() - 1));
        break;
    case Filter:
        // No filter dialog: every form keeps this button hidden.
        break;
    }
    // Also covers actions that need not emit any dataset signal, such as setting a bookmark.
    knoepfeAktualisieren();
}

void TcxGlobalNavigator::knopfGeklickt(int index)
{
    // The click runs through Geschuetzt, given the form or, without one, the window.
    Geschuetzt(m_formular ? m_formular.data() : window(), [this, index] { klick(index); });
}

void TcxGlobalNavigator::knoepfeAktualisieren()
{
    for (int i = 0; i < AnzahlKnoepfe; ++i)
        m_knoepfe[size_t(i)]->setEnabled(knopfAktiv(i));
}

void TcxGlobalNavigator::changeEvent(QEvent *ereignis)
{
    // knopfAktiv depends on isEnabled, so enabling or disabling the navigator re-evaluates every
    // button.
    if (ereignis->type() == QEvent::EnabledChange)
        knoepfeAktualisieren();
    QWidget::changeEvent(ereignis);
}

// --- Keyboard ---

bool TcxGlobalNavigator::istZellenraster(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        // A QTableWidget, or any widget with the dynamic property Zellenraster set true, on the
        // way up to the window makes a cell grid; the walk stops at the window.
        if (qobject_cast<const QTableWidget *>(w) || w->property("Zellenraster").toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool TcxGlobalNavigator::HandleKeyDown(int key, Qt::KeyboardModifiers shift, bool ziffernblock)
{
    Dataset *ds = m_dataSource;
    if (!ds)
        return false;
    // Only Shift and Control are compared; keypad and other modifiers are dropped, so a keypad key
    // still counts as plain (ziffernblock carries that separately).
    shift &= (Qt::ShiftModifier | Qt::ControlModifier);
    const bool ohne = shift == Qt::NoModifier;
    const bool strg = shift == Qt::ControlModifier;
    const bool umschalt = shift == Qt::ShiftModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool zellenraster = istZellenraster(QApplication::focusWidget());

    // A key the navigator acts on is consumed before its action runs: neither a refused check
    // nor an action that ends silently (an insert the form intercepts) lets it travel on to
    // the control that has the focus.
    bool verbraucht = false;
    std::exception_ptr fehler;
    try {
        if (ohne && key == Qt::Key_Plus && ziffernblock) {
            // HandleKeyPress reads this flag at the next key with text, drops a '+' and resets it.
            m_swallowPlus = true;
            verbraucht = true;
            klick(Insert);
        } else if (ohne && key == Qt::Key_Escape) {
            // In insert state a plain Escape cancels at once; otherwise only a second plain Escape
            // right after another one does, and the first goes on to the control.
            if (istInsertZustand(ds) || (LastKey == Qt::Key_Escape && LastShift == Qt::NoModifier)) {
                verbraucht = true;
                klick(Cancel);
            }
        } else if (ohne && key == Qt::Key_PageUp) {
            // In a cell grid Page Up and Page Down are left to the grid.
            if (!zellenraster) {
                verbraucht = true;
                klick(Prior);
            }
        } else if (ohne && key == Qt::Key_PageDown) {
            if (!zellenraster) {
                verbraucht = true;
                klick(Next);
            }
        } else if (ohne && key == Qt::Key_F5) {
            verbraucht = true;
            klick(Refresh);
        } else if (ohne && key == Qt::Key_F6) {
            verbraucht = true;
            NextGroupOnPage(true);
        } else if (strg && enter) {
            verbraucht = true;
            // Consumed even when nothing is being edited, so Ctrl+Enter never reaches the control.
            if (ds->wirdBearbeitet())
                klick(Post);
        } else if (strg && key == Qt::Key_PageUp) {
            verbraucht = true;
            klick(Prior);
        } else if (strg && key == Qt::Key_PageDown) {
            verbraucht = true;
            klick(Last);
        } else if (strg && key == Qt::Key_Insert) {
            verbraucht = true;
            klick(Insert);
        } else if (strg && key == Qt::Key_Delete) {
            verbraucht = true;
            klick(Delete);
        } else if (umschalt && key == Qt::Key_F6) {
            verbraucht = true;
            NextGroupOnPage(false);
        }
    } catch (...) {
        // Caught so the key is still recorded before the error is shown; the consumed flag is
        // returned either way.
        fehler = std::current_exception();
    }
    // Recorded whether or not the key was used; with no data source the early return above keeps
    // the previous key.
    LastKey = key;
    LastShift = shift;
    if (fehler)
        FehlerZeigen(m_formular ? m_formular.data() : window(), fehler);
    return verbraucht;
}

bool TcxGlobalNavigator::HandleKeyPress(QChar ch)
{
    bool verworfen = false;
    if (ch == u'+' && m_swallowPlus) {
        verworfen = true;
        // After the swallowed plus the focus goes to the group's control.
        FocusActivationControl();
    }
    m_swallowPlus = false;
    return verworfen;
}

bool TcxGlobalNavigator::nimmtTasteAn(QObject *empfaenger) const
{
    if (m_wirdZerstoert || !isEnabled())
        return false;
    auto *w = qobject_cast<QWidget *>(empfaenger);
    if (!w)
        return false;
    // Take each key once, where it arrives: at the focused control (or the active window
    // when nothing has the focus), not again while it travels up to the parents.
    QWidget *fokus = QApplication::focusWidget();
    // A key travels through the filter once per parent; only the focused widget counts, or a
    // window when nothing has the focus.
    if (fokus ? w != fokus : !w->isWindow())
        return false;
    // Only keys typed in the navigator's own form, and never while a popup, a menu, a
    // message box or another dialog lies over it.
    QWidget *bereich = m_formular ? m_formular.data() : window();
    if (w != bereich && !bereich->isAncestorOf(w))
        return false;
    if (QApplication::activePopupWidget())
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != bereich->window())
        return false;
    return true;
}

bool TcxGlobalNavigator::tasteVerarbeiten(QKeyEvent *taste)
{
    // Keys held together with Alt belong to the menu.
    if (taste->modifiers() & Qt::AltModifier)
        return false;
    // Alt keys were handed back above; a key HandleKeyDown uses never reaches HandleKeyPress,
    // which sees only the first character of the text.
    if (HandleKeyDown(taste->key(), taste->modifiers(), taste->modifiers() & Qt::KeypadModifier))
        return true;
    const QString text = taste->text();
    if (!text.isEmpty())
        return HandleKeyPress(text.at(0));
    return false;
}

bool TcxGlobalNavigator::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (ereignis->type() == QEvent::KeyPress && nimmtTasteAn(objekt)) {
        bool verbraucht = false;
        Geschuetzt(m_formular ? m_formular.data() : window(),
                   [&] { verbraucht = tasteVerarbeiten(static_cast<QKeyEvent *>(ereignis)); });
        return verbraucht;
    }
    // Events the navigator does not take go on to the base filter.
    return QWidget::eventFilter(objekt, ereignis);
}
