#pragma once

#include "dataset.h"

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>

class QKeyEvent;
class QToolButton;

// Grammatical gender of a group name; decides the endings of the button hints.
// hgNone means: no hints at all.
enum class THintGeneration { hgNone, hgMasculin, hgFeminin, hgNeutral };

// One navigation group of a navigator: the records the navigator works on while the group
// is current, and how its hints are worded.
struct TNavigationGroup
{
    QString GroupName;
    QPointer<Dataset> DataSource;     // none: the navigator's keys stay silent
    QPointer<QWidget> TitlePanel;     // highlighted while the group is current
    QPointer<QWidget> ActivationFocus; // focused when the group becomes current (AutoFocus)
    QColor HighlightColor;            // default: the palette's highlight colour
    QColor HighlightTextColor;        // default: the palette's highlighted text colour
    THintGeneration HintGeneration = THintGeneration::hgNone;
    int FormPage = 0;                 // groups with equal FormPage form one F6 ring

    TNavigationGroup();
    // Copies name, data source, title panel, activation control and page, not the colours
    // and not the hint wording.
    void Assign(const TNavigationGroup &quelle);
    // The group name, or the item's default name when the name is empty; selection by name
    // compares with this.
    QString GetDisplayName() const;
};

// The record navigator of a work form: sixteen buttons that act on the records of one
// dataset, with named groups (each naming a dataset), German hints worded from the group
// name, and keyboard commands.
//
// Keyboard: every navigator watches the keyboard application-wide, but acts only
//   - while it is enabled (the main window enables the one on display, SetzeNavigator),
//   - while it is bound to a dataset,
//   - on keys typed in its own form (the widget passed to the constructor),
//   - while no popup, menu, message box or other dialog covers that form.
// Keys: keypad '+' insert (a '+' typed right after it is dropped), Escape cancels an insert
// at once and an edit on the second Escape in a row, Page Up/Down previous/next record
// (not in a cell grid, see istZellenraster), F5 refresh, F6 / Shift+F6 next/previous group,
// Ctrl+Enter post, Ctrl+Page Up previous, Ctrl+Page Down last, Ctrl+Insert insert,
// Ctrl+Delete delete (without a question: the forms ask their own). A key it acts on is
// consumed whatever its action's outcome, so it never reaches the focused control as well.
//
// An error of a button's action (a refused entry check) is shown in a message box.
class TcxGlobalNavigator : public QWidget
{
    Q_OBJECT

public:
    // The sixteen buttons, by their fixed index.
    enum Knopf {
        First, PriorPage, Prior, Next, NextPage, Last, Insert, Append,
        Delete, Edit, Post, Cancel, Refresh, SaveBookmark, GotoBookmark, Filter,
        AnzahlKnoepfe
    };

    // formular: the form whose keys this navigator takes (a work form, or the dialog it
    // sits in). The navigator may be shown elsewhere (the main window's navigator panel).
    explicit TcxGlobalNavigator(QWidget *formular, QWidget *parent = nullptr);
    ~TcxGlobalNavigator() override;

    QWidget *formular() const { return m_formular; }

    // --- Groups ---
    QList<TNavigationGroup> Groups;
    // Appends a group and returns it for further settings.
    TNavigationGroup &addGroup(const QString &name, Dataset *dataSource, THintGeneration hints, int formPage = 0);

    bool AutoFocus = true;
    // False for records no form field can fill (a read-only list): insert and append stay
    // inactive, by button and by key, so no empty row can be posted.
    bool EinfuegenErlaubt = true;
    void SetCurrentGroupIndex(int value);
    int GetCurrentGroupIndex() const { return m_currentGroupIndex; }
    // Selects a group by name (letters A-Z without regard to case, the name as passed, not
    // trimmed); a name that matches no group keeps the current group; a blank name selects none.
    void SetCurrentGroup(const QString &value);
    QString CurrentGroup() const { return m_currentGroup; }

    // The label (and toolbar item) that name the current group on each group switch.
    void setGroupInfoLabel(QLabel *label) { m_groupInfoLabel = label; }
    QLabel *GroupInfoLabel() const { return m_groupInfoLabel; }
    void setGroupInfoBarItem(QAction *item) { m_groupInfoBarItem = item; }

    // Asked before a group switch; setting allow to false refuses it.
    std::function<void(TcxGlobalNavigator &nav, int newGroup, bool &allow)> OnChangeGroup;

    // --- Records ---
    // The dataset the buttons act on: the current group's, or one set directly.
    Dataset *DataSource() const { return m_dataSource; }
    void setDataSource(Dataset *ds);

    // --- Buttons ---
    void setKnopfSichtbar(int index, bool sichtbar);
    void verbergeKnoepfe(std::initializer_list<int> indizes);
    bool knopfSichtbar(int index) const;
    QString hint(int index) const;
    // Whether the button would act now: the navigator enabled, a dataset bound and open,
    // and the dataset's state allowing it (post and cancel only while editing, ...).
    bool knopfAktiv(int index) const;
    // The button's click: does nothing while the button is not active; hidden buttons act
    // all the same. A cell editor open in the form hands its text to the record first
    // (Eingabeabschluss; cancel closes it unread). Errors of the dataset reach the caller.
    void klick(int index);
    void UpdateHints();

    // --- Keyboard (public for tests; the event filter calls them) ---
    // Returns true when the key is consumed.
    bool HandleKeyDown(int key, Qt::KeyboardModifiers shift, bool ziffernblock);
    // Returns true when the character is dropped.
    bool HandleKeyPress(QChar ch);

    // The last key seen by an enabled navigator bound to a dataset, shared by all navigators.
    static int LastKey;
    static Qt::KeyboardModifiers LastShift;

    // Hint wording: the word with the ending of the gender.
    static QString InflectWord(const QString &wort, THintGeneration gender);
    static QString InflectDemonstrative(const QString &wort, THintGeneration gender);
    // A cell grid (a QTableWidget, or a widget with the property "Zellenraster" true, or a
    // child of one) keeps Page Up/Down and Enter for itself.
    static bool istZellenraster(const QWidget *w);

signals:
    void gruppeGewechselt();

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;
    void changeEvent(QEvent *ereignis) override;

private:
    bool nimmtTasteAn(QObject *empfaenger) const;
    bool tasteVerarbeiten(QKeyEvent *taste);
    void knoepfeAktualisieren();
    QWidget *FocusActivationControl();
    void NextGroupOnPage(bool vorwaerts);
    void knopfGeklickt(int index);

    QPointer<QWidget> m_formular;
    QPointer<Dataset> m_dataSource;
    QPointer<QLabel> m_groupInfoLabel;
    QPointer<QAction> m_groupInfoBarItem;
    std::array<QToolButton *, AnzahlKnoepfe> m_knoepfe{};
    int m_currentGroupIndex = -1;
    QString m_currentGroup;
    QColor m_savedPanelColor;
    QColor m_savedPanelFontColor;
    bool m_swallowPlus = false;
    bool m_wirdZerstoert = false;
    int m_lesezeichen = -1;
    QList<QMetaObject::Connection> m_datasetVerbindungen;
};
