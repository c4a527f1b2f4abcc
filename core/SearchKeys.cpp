#include "core/SearchKeys.h"

#include <QChar>

namespace vellumora {

namespace {

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

// Appends what `scalar` stands for in a key; false when it is kept unchanged.
bool appendReplacement(char32_t scalar, QString& out)
{
    switch (scalar) {
    case 0x00A0: out += QLatin1Char(' '); return true;
    case 0x00AD: return true;
    case 0x00DF: out += QLatin1String("ss"); return true;
    case 0x00E6: out += QLatin1String("ae"); return true;
    case 0x00F0: out += QLatin1Char('d'); return true;
    case 0x00F8: out += QLatin1Char('o'); return true;
    case 0x0111: out += QLatin1Char('d'); return true;
    case 0x0131: out += QLatin1Char('i'); return true;
    case 0x0142: out += QLatin1Char('l'); return true;
    case 0x0153: out += QLatin1String("oe"); return true;
    case 0x017F: out += QLatin1Char('s'); return true;
    case 0x200E: return true;
    case 0xFEFF: return true;
    default: return false;
    }
}

} // namespace

QString foldKey(QStringView text)
{
    if (isAscii(text)) {
        // Nothing to decompose or replace: lower-casing is all there is to do.
        QString out(text.size(), Qt::Uninitialized);
        QChar* target = out.data();
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            *target++ = QChar(unit >= u'A' && unit <= u'Z' ? char16_t(unit + 0x20) : unit);
        }
        return out;
    }

    // Full lower-case mapping, then canonical decomposition, so that every diacritic stands as
    // a combining mark of its own that the pass below drops.
    const QString decomposed = text.toString().toLower().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    const qsizetype size = decomposed.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = decomposed[i];
        char32_t scalar = unit.unicode();
        qsizetype units = 1;
        if (unit.isHighSurrogate() && i + 1 < size && decomposed[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(unit, decomposed[i + 1]);
            units = 2;
        } else if (unit.isSurrogate()) {
            // Half a character stands for nothing a key could find; kept, it could pair with
            // another half once the marks between them are dropped, and the key would fold
            // again to another.
            continue;
        }
        if (QChar::category(scalar) != QChar::Mark_NonSpacing && !appendReplacement(scalar, out)) {
            out.append(decomposed.constData() + i, units);
        }
        i += units - 1;
    }
    return out;
}

QStringList searchKeys(QStringView text)
{
    QString primary = foldKey(text);
    if (primary.isEmpty()) {
        return {};
    }
    QString alternate = primary;
    alternate.replace(QLatin1String("ae"), QLatin1String("a"));
    alternate.replace(QLatin1String("oe"), QLatin1String("o"));
    alternate.replace(QLatin1String("ue"), QLatin1String("u"));
    if (alternate.isEmpty() || alternate == primary) {
        return {std::move(primary)};
    }
    return {std::move(primary), std::move(alternate)};
}

} // namespace vellumora
