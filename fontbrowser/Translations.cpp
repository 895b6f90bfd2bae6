#include "Translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

std::unique_ptr<QTranslator>& QtTexts()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& OurTexts()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// Installs the catalogue when the locale has one; leaves nothing behind otherwise.
bool Install(std::unique_ptr<QTranslator>& slot, const QLocale& locale, const QString& name, const QString& folder)
{
    if (slot) {
        QCoreApplication::removeTranslator(slot.get());
        slot.reset();
    }
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder))
        return false;
    QCoreApplication::installTranslator(translator.get());
    slot = std::move(translator);
    return true;
}

} // namespace

void InstallTranslations(const QLocale& locale)
{
    Install(QtTexts(), locale, QStringLiteral("qt"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    Install(OurTexts(), locale, QStringLiteral("glyphx"), QStringLiteral(":/i18n"));
    // A right-to-left language runs every window so, whether or not a catalogue has it; a
    // left-to-right one leaves the direction alone, as -reverse may have set it.
    // The command line's texts have no windows, and no GUI application to turn.
    if (locale.textDirection() == Qt::RightToLeft && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
}
