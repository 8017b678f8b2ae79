#pragma once

#include "register/Register.h"

#include <QObject>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

// Records a range received at desk as the stock window's "领用登记" does:
// asked of the register, the answer waited for, the register told.
inline void receiveRange(Register &numbers, const StockRange &range, const QString &desk)
{
    QObject context;
    bool answered = false;
    QString failure;
    numbers.ask<bool>(
        &context,
        [range, desk](RegisterStore &store) {
            store.addRange(range, desk);
            return true;
        },
        [&](bool) { answered = true; },
        [&](const QString &reason) {
            answered = true;
            failure = reason;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000));
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    numbers.rangesChanged();
}
