#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRect>

// Known by its object name (the name tests and the accessibility tree find it
// by) and read out by its caption.
inline void giveName(QWidget *widget, const QString &name, const QString &caption)
{
    widget->setObjectName(name);
    widget->setAccessibleName(caption);
    widget->setAccessibleDescription(name);
}

inline QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    giveName(button, name, caption);
    return button;
}

// A caption at a fixed place of a window laid out by hand.
inline QLabel *labelAt(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}
