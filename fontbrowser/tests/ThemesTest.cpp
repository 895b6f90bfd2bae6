// The program under a theme: the window's icon is the desktop's own picture, the toolbar's letters
// are drawn in the palette's text, sharp at every pixel ratio, and the pages follow a dark palette.
#include "Icons.h"
#include "MainWindowFixture.h"
#include "PageProbe.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QToolButton>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>

namespace {

double Luminance(QRgb c)
{
    return (0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)) / 255.0;
}

// How far the pixel furthest from the background is from it, by luminance: 0 (none) to 1.
double Contrast(const QImage& image, QRgb background)
{
    double most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Transparent pixels show the background.
            const double a = qAlpha(c) / 255.0;
            const double l = a * Luminance(c) + (1 - a) * Luminance(background);
            most = std::max(most, std::abs(l - Luminance(background)));
        }
    return most;
}

QPalette Dark()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        p.setColor(role, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

class Themes : public MainWindowTest {
protected:
    void TearDown() override
    {
        QApplication::setPalette(QPalette());
        MainWindowTest::TearDown();
    }
};

TEST_F(Themes, TheWindowShowsTheDesktopsIcon)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    for (const int size : { 16, 32, 48 }) {
        SCOPED_TRACE(size);
        const QImage desktop = QImage(QStringLiteral(DESKTOP_ICONS "/%1x%1/org.orvane.glyphary.png").arg(size))
                                   .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(desktop.isNull());
        const QImage shown
            = f->Window()->windowIcon().pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), desktop.size());
        // The same picture, but for the rounding of the icon's premultiplied alpha.
        int largest = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb a = shown.pixel(x, y), b = desktop.pixel(x, y);
                if (qAlpha(a) == 0 && qAlpha(b) == 0)
                    continue;
                largest = std::max({ largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
            }
        EXPECT_LE(largest, 3);
    }
}

TEST_F(Themes, TheToolbarLettersFollowThePaletteAtEveryPixelRatio)
{
    for (const bool dark : { false, true }) {
        QApplication::setPalette(dark ? Dark() : QPalette());
        const QPalette palette = QApplication::palette();
        for (const char* key : { "Bold", "Italic", "Underline", "Strikethrough" }) {
            const QIcon icon = Icons::Toolbar(QString::fromLatin1(key));
            for (const double ratio : { 1.0, 1.5, 2.0 }) {
                SCOPED_TRACE(testing::Message() << key << (dark ? " dark " : " light ") << ratio);
                const QPixmap p = icon.pixmap(QSize(16, 16), ratio);
                // Drawn at the device's pixels, not a 16-pixel picture scaled.
                EXPECT_EQ(p.size(), QSize(std::lround(16 * ratio), std::lround(16 * ratio)));
                EXPECT_DOUBLE_EQ(p.devicePixelRatio(), ratio);
                EXPECT_GT(Contrast(p.toImage(), palette.color(QPalette::Button).rgb()), 0.5);
            }
        }
    }
}

// The real toolbar under a dark palette, and under a dark style sheet (which gives the toolbar a
// palette of its own): each letter stands out from its button.
TEST_F(Themes, TheToolbarIsReadableUnderADarkTheme)
{
    for (const bool sheet : { false, true }) {
        SCOPED_TRACE(sheet ? "style sheet" : "palette");
        if (sheet)
            qApp->setStyleSheet(QStringLiteral("* { background-color: #2d2d2d; color: #eeeeee; }"));
        else
            QApplication::setPalette(Dark());
        frmMain* f = Start();
        ASSERT_NE(f, nullptr);
        int letters = 0;
        for (QToolButton* b : f->tbTools->Widget()->findChildren<QToolButton*>()) {
            if (b->icon().isNull() || b->objectName() == QLatin1String("qt_toolbar_ext_button"))
                continue;
            ++letters;
            const QImage shot = b->grab().toImage();
            const QRgb background = shot.pixel(1, shot.height() / 2);
            EXPECT_GT(Contrast(shot, background), 0.5) << b->text().toStdString();
        }
        EXPECT_EQ(letters, 4);
        f->Unload();
        modMain::ReleaseMainForm();
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
}

// The preview page and the log window follow a dark palette, also one switched on while they show,
// and a light one leaves the pages as they were.
TEST_F(Themes, ThePagesFollowADarkPalette)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    const auto colours = [](ui::WebBrowser& web) {
        return testing_support::Eval(web.View()->page(),
            QStringLiteral("(function(){var s=getComputedStyle(document.documentElement);"
                           "return s.backgroundColor+'|'+s.color;})()"))
            .toString();
    };
    const QString light = colours(*f->webDisplay);
    EXPECT_EQ(light, QStringLiteral("rgba(0, 0, 0, 0)|rgb(0, 0, 0)")) << "a light palette adds nothing";
    QApplication::setPalette(Dark());
    testing_support::Pump(50);
    EXPECT_TRUE(testing_support::WaitFor(
        [&] { return colours(*f->webDisplay) == QStringLiteral("rgb(30, 30, 30)|rgb(238, 238, 238)"); }, 5000))
        << colours(*f->webDisplay).toStdString();
    // A new page keeps it.
    f->CreateDisplay(f->tvFontTree->SelectedItem().Index());
    EXPECT_EQ(colours(*f->webDisplay), QStringLiteral("rgb(30, 30, 30)|rgb(238, 238, 238)"));
    QApplication::setPalette(QPalette());
    EXPECT_TRUE(testing_support::WaitFor([&] { return colours(*f->webDisplay) == light; }, 5000));
}

} // namespace
