#include "programmstart.h"
#include "programmsymbol.h"
#include "shellumgebung.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// The windows carry the program's icon: the installed icon theme's, else the one built into
// the program; and the application names the desktop entry the package installs.
class TstProgrammsymbol : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eingebautOhneThema();
    void ausDemSymbolthema();
    void programmstartSetztSymbolUndEintrag();
    void namenWieImPaket();

private:
    // An icon theme "hicolor" in a folder of its own, without the program's icon until a
    // test puts one in.
    std::unique_ptr<QTemporaryDir> m_themen;
    QStringList m_suchpfade;
    QString m_thema;
    QString themaOrdner() const { return m_themen->filePath(QStringLiteral("hicolor")); }
};

void TstProgrammsymbol::init()
{
    m_suchpfade = QIcon::themeSearchPaths();
    m_thema = QIcon::themeName();
    m_themen = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(themaOrdner() + QStringLiteral("/48x48/apps")));
    QFile index(themaOrdner() + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                "[48x48/apps]\nSize=48\nContext=Applications\nType=Threshold\n");
    index.close();
    QIcon::setThemeSearchPaths({m_themen->path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    QGuiApplication::setWindowIcon(QIcon());
    QGuiApplication::setDesktopFileName(QString());
}

void TstProgrammsymbol::cleanup()
{
    QIcon::setThemeSearchPaths(m_suchpfade);
    QIcon::setThemeName(m_thema);
    m_themen.reset();
}

void TstProgrammsymbol::eingebautOhneThema()
{
    Programmsymbol::setzen();
    const QIcon symbol = QGuiApplication::windowIcon();
    QVERIFY(!symbol.isNull());
    // Every size the desktops ask for is built in and drawn from its own picture.
    for (int groesse : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage bild(QStringLiteral(":/programmsymbol/%1.png").arg(groesse));
        QCOMPARE(bild.size(), QSize(groesse, groesse));
        QVERIFY2(symbol.availableSizes().contains(bild.size()), qPrintable(QString::number(groesse)));
        QCOMPARE(symbol.pixmap(bild.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 bild.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

void TstProgrammsymbol::ausDemSymbolthema()
{
    // An installed icon (here plain red) comes before the built-in one.
    QImage rot(48, 48, QImage::Format_ARGB32);
    rot.fill(Qt::red);
    QVERIFY(rot.save(themaOrdner() + QStringLiteral("/48x48/apps/") + Programmsymbol::Kennung + QStringLiteral(".png")));
    Programmsymbol::setzen();
    const QImage gezeigt = QGuiApplication::windowIcon().pixmap(QSize(48, 48)).toImage();
    QCOMPARE(gezeigt.size(), QSize(48, 48));
    QCOMPARE(gezeigt.pixelColor(24, 24), QColor(Qt::red));
}

// The program's start sets both before its first window, so every window carries the icon.
void TstProgrammsymbol::programmstartSetztSymbolUndEintrag()
{
    Programmstart::anwendungEinrichten(*QCoreApplication::instance());
    QVERIFY(!QGuiApplication::windowIcon().isNull());
    QCOMPARE(QGuiApplication::desktopFileName(), Programmsymbol::Kennung);
    ShellUmgebung u;
    THauptForm *h = u.starten();
    QVERIFY(!h->windowIcon().isNull());
    QVERIFY(h->windowIcon().availableSizes().contains(QSize(32, 32)));
}

// A desktop matches the window to the installed entry by the desktop file's name, and finds
// the icon by the entry's Icon key: the names the program sets are the package's.
void TstProgrammsymbol::namenWieImPaket()
{
    const QString paket = TestUmgebung::quellordner() + QStringLiteral("/packaging/");
    QFile eintrag(paket + Programmsymbol::Kennung + QStringLiteral(".desktop"));
    QVERIFY2(eintrag.open(QIODevice::ReadOnly), qPrintable(eintrag.fileName()));
    const QStringList zeilen = QString::fromUtf8(eintrag.readAll()).split(u'\n');
    QVERIFY(zeilen.contains(QStringLiteral("Icon=") + Programmsymbol::Kennung));
    QVERIFY(QFile::exists(paket + Programmsymbol::Kennung + QStringLiteral(".svg")));
}

QTEST_MAIN(TstProgrammsymbol)
#include "tst_programmsymbol.moc"
