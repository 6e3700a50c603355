// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every message box the program shows goes through here: caption "Vorlisk",
// the given buttons, and the warning icon unless the caller asks for the
// information or question icon. Tests install a handler to see the messages
// and answer them without a modal box.

#include <QString>
#include <functional>

// YesNoDefaultNo: Enter answers No, for a question whose Yes loses something.
enum class MessageButtons { Ok, YesNoCancel, YesNo, YesNoDefaultNo };
enum class MessageIcon { Warning, Information, Question };
enum class MessageAnswer { Ok, Yes, No, Cancel };

MessageAnswer ShowMessageBox(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::Warning);

using MessageHandler = std::function<MessageAnswer(const QString& text, MessageButtons buttons)>;

// Replaces the message boxes (nullptr restores them); returns the previous handler.
MessageHandler SetMessageHandler(MessageHandler handler);
