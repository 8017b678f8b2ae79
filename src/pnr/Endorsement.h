#pragma once

#include <QString>

// The words of a display that a copy may have broken over lines, and the
// endorsement of a booking's EI item or a ticket's E/R line, read the same
// way for both.

// The text with its runs of blanks made one blank, but for those between two
// Chinese characters, where a copy broke a line: "改期退票 收费" is one word.
QString joinedWords(const QString &text);

// The endorsement of an EI item's or E/R line's text ("BUDEQIANZHUAN不得签转/
// 改期收费50元/仅限MU航班使用"): of each piece that holds Chinese, the piece
// from its first Chinese character on, the pinyin spelling it out dropped,
// digits and codes inside it kept ("不得签转/改期收费50元/仅限MU航班使用");
// without any Chinese, the text as written ("NON-END/NON-RERTE"). A leading
// "Q/" is no part of it.
QString endorsementOf(const QString &text);
