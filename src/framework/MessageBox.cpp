// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageHandler& Handler()
{
    // A function-local static holds the one handler for the whole program; it starts empty, so the
    // real boxes show until a handler is installed.
    static MessageHandler handler;
    return handler;
}
} // namespace

MessageHandler SetMessageHandler(MessageHandler handler)
{
    // Moves the current handler out before storing the new one, so the caller gets back exactly
    // what was installed and can restore it later.
    MessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

MessageAnswer ShowMessageBox(const QString& text, MessageButtons buttons, MessageIcon icon)
{
    // An installed handler answers instead of a box; it never sees the icon.
    if (Handler())
        return Handler()(text, buttons);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Vorlisk"));
    box.setText(text);
    // Plain text keeps any markup in the message from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MessageButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // The Ok button, or a box closed without Yes, No or Cancel, lands here: Ok for an Ok box,
    // otherwise Cancel.
    default: return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
}
