#include "pnr/Endorsement.h"

#include "common/TextRules.h"

#include <QStringList>

namespace {

// The character at i (both halves of a pair) is a Chinese one.
bool isChineseAt(const QString &text, qsizetype i)
{
    char32_t c = text.at(i).unicode();
    if (text.at(i).isHighSurrogate() && i + 1 < text.size())
        c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    else if (text.at(i).isLowSurrogate() && i > 0)
        c = QChar::surrogateToUcs4(text.at(i - 1), text.at(i));
    return isChineseCharacter(c);
}

} // namespace

QString joinedWords(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBlankOrControl(text.at(i))) {
            result.append(text.at(i));
            continue;
        }
        qsizetype next = i;
        while (next < text.size() && isBlankOrControl(text.at(next)))
            ++next;
        const bool betweenChinese = !result.isEmpty() && next < text.size() &&
                                    isChineseAt(result, result.size() - 1) &&
                                    isChineseAt(text, next);
        if (!result.isEmpty() && next < text.size() && !betweenChinese)
            result.append(u' ');
        i = next - 1;
    }
    return result;
}

QString endorsementOf(const QString &text)
{
    QString remarks = trimmed(text);
    if (remarks.startsWith(QLatin1String("Q/")))
        remarks = trimmed(remarks.mid(2));
    QStringList pieces;
    for (const QString &piece : remarks.split(u'/')) {
        for (qsizetype i = 0; i < piece.size(); ++i) {
            if (isChineseAt(piece, i)) {
                pieces.append(joinedWords(piece.mid(i)));
                break;
            }
        }
    }
    return pieces.isEmpty() ? remarks : pieces.join(u'/');
}
