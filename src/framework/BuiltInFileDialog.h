// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's own Open and Save As dialog, for desktops that offer none of
// their own. It looks like Qt's built-in file dialog ("Look in", a detailed
// list, "File name", "Files of type" with the one filter "All Files (*.*)")
// but lists folders from the file system's bytes, so every file is listed
// and chosen under its true name, whether or not that name is valid UTF-8.
// It keeps no state between uses and writes no settings.
//
// Rules: the list starts in the given folder; Open takes only an existing
// file; Save As takes a name in an existing folder, adds no extension and
// asks before replacing an existing file; a folder chosen or typed is
// entered instead of returned.

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class BuiltInFileDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Save };

    // `folder` is listed first; `proposedName` (bytes: a name or a full path)
    // stands in the file name box.
    BuiltInFileDialog(QWidget* parent, Mode mode, const std::string& folder,
                      const std::string& proposedName = {});

    // The chosen file's absolute path, once the dialog was accepted.
    const std::optional<std::string>& ChosenPath() const { return m_chosen; }
    // The folder being listed.
    const std::string& Folder() const { return m_folder; }
    // Lists `folder`; false (after a message) when it cannot be read.
    bool EnterFolder(const std::string& folder);

    // Questions and refusals the dialog puts to the user: `question` asks
    // Yes/No (true is Yes), otherwise it only informs. Tests answer here.
    using Asker = std::function<bool(const QString& text, bool question)>;
    void SetAsker(Asker asker) { m_ask = std::move(asker); }

    // What a file name shows as: its bytes read as UTF-8, each byte that is
    // not part of valid UTF-8 shown as U+FFFD.
    static QString DisplayName(const std::string& bytes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Choose();
    void ItemClicked(QTreeWidgetItem* item);
    void ItemActivated(QTreeWidgetItem* item);
    void LookInChosen(int index);
    std::string TypedName() const;
    bool Tell(const QString& text, bool question);

    Mode m_mode;
    std::string m_folder;
    // The name box shows display text; while it still shows what was put
    // there from a listed name or the proposal, these are its true bytes.
    QString m_nameShown;
    std::string m_nameBytes;
    std::optional<std::string> m_chosen;
    Asker m_ask;

    QComboBox* m_lookIn = nullptr;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_types = nullptr;
    QPushButton* m_accept = nullptr;
};
