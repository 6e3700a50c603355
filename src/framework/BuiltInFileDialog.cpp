// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/BuiltInFileDialog.h"

#include "files/FileIdentity.h"
#include "files/FolderListing.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Data kept on the name column of each row: the entry's raw name bytes and whether it is a folder.
// The shown text may have lost bytes to U+FFFD, so entering and choosing read these roles, never
// the text.
constexpr int kBytesRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

enum Column { kName, kSize, kType, kModified };

// Both conversions copy the bytes as they are, with no text decoding in either direction.
QByteArray Bytes(const std::string& s) { return {s.data(), static_cast<qsizetype>(s.size())}; }
std::string Bytes(const QByteArray& b) { return {b.constData(), static_cast<std::size_t>(b.size())}; }

std::string HomeFolder()
{
    // An unset or empty HOME falls back to the root folder.
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

// "~" and "~/..." as the shell reads them; every other name as typed.
std::string ExpandHome(const std::string& name)
{
    // Only a lone "~" or a leading "~/" is expanded: "~/log.adi" becomes HOME followed by
    // "/log.adi", while "~user" or "a~b" stay as typed.
    if (name == "~" || name.rfind("~/", 0) == 0)
        return HomeFolder() + name.substr(1);
    return name;
}
} // namespace

QString BuiltInFileDialog::DisplayName(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

BuiltInFileDialog::BuiltInFileDialog(QWidget* parent, Mode mode, const std::string& folder,
                                     const std::string& proposedName)
    : QDialog(parent), m_mode(mode)
{
    setWindowTitle(mode == Mode::Open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    setSizeGripEnabled(true);

    auto* lookInLabel = new QLabel(QStringLiteral("Look in:"), this);
    m_lookIn = new QComboBox(this);
    m_lookIn->setObjectName(QStringLiteral("lookInCombo"));
    m_lookIn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lookInLabel->setBuddy(m_lookIn);
    auto* parentButton = new QToolButton(this);
    parentButton->setObjectName(QStringLiteral("toParentButton"));
    parentButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent, nullptr, this));
    parentButton->setToolTip(QStringLiteral("Parent Directory"));
    parentButton->setAutoRaise(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("fileList"));
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                             QStringLiteral("Date Modified")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(kName, QHeaderView::Stretch);
    for (int column : {kSize, kType, kModified})
        m_list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_list->installEventFilter(this);

    auto* nameLabel = new QLabel(QStringLiteral("File &name:"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("fileNameEdit"));
    nameLabel->setBuddy(m_name);

    auto* typesLabel = new QLabel(QStringLiteral("Files of type:"), this);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("fileTypeCombo"));
    // The one filter: every file, with or without a dot in its name.
    m_types->addItem(QStringLiteral("All Files (*.*)"));
    typesLabel->setBuddy(m_types);

    m_accept = new QPushButton(mode == Mode::Open ? QStringLiteral("&Open") : QStringLiteral("&Save"), this);
    m_accept->setObjectName(QStringLiteral("acceptButton"));
    m_accept->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lookInLabel, 0, 0);
    auto* lookInRow = new QHBoxLayout;
    lookInRow->addWidget(m_lookIn);
    lookInRow->addWidget(parentButton);
    grid->addLayout(lookInRow, 0, 1, 1, 2);
    grid->addWidget(m_list, 1, 0, 1, 3);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(m_name, 2, 1);
    grid->addWidget(m_accept, 2, 2);
    grid->addWidget(typesLabel, 3, 0);
    grid->addWidget(m_types, 3, 1);
    grid->addWidget(cancel, 3, 2);

    connect(parentButton, &QToolButton::clicked, this, [this] { EnterFolder(ParentFolder(m_folder)); });
    connect(m_lookIn, &QComboBox::activated, this, &BuiltInFileDialog::LookInChosen);
    // currentItemChanged also fires on arrow-key moves, so walking through the list fills the name
    // box with each file passed.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ItemClicked(item); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ItemActivated(item); });
    connect(m_accept, &QPushButton::clicked, this, &BuiltInFileDialog::Choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Start where asked; a folder that cannot be listed falls back to the
    // home folder and then the root, without a message before the dialog shows.
    m_ask = [](const QString&, bool) { return false; };
    // While the silent asker is set, each failure message is swallowed, so a start folder that
    // cannot be listed quietly gives way to the home folder and then "/". Clearing the asker
    // afterwards makes later failures show message boxes.
    if (!EnterFolder(folder) && !EnterFolder(HomeFolder()))
        EnterFolder("/");
    m_ask = nullptr;

    m_name->setText(DisplayName(proposedName));
    m_nameShown = m_name->text();
    // Keeping the proposal's bytes beside the text shown lets TypedName return them exactly, even
    // when DisplayName replaced invalid bytes, as long as the box is left unchanged.
    m_nameBytes = proposedName;
    m_name->setFocus();

    const QFontMetrics metrics(font());
    // The first size follows the font: 96 average characters wide and 26 lines high.
    resize(metrics.averageCharWidth() * 96, metrics.height() * 26);
}

bool BuiltInFileDialog::EnterFolder(const std::string& folder)
{
    // The resolved form, not the name as given, is what gets listed and stored in m_folder.
    const std::optional<std::string> real = RealFolder(folder);
    if (!real) {
        Tell(QStringLiteral("%1\nThe folder does not exist.\nPlease verify the correct folder name was given.")
                 .arg(DisplayName(folder)),
             false);
        return false;
    }
    const auto entries = ListFolder(*real);
    if (!entries) {
        // The reason is the errno left by the failed listing; it is read before Tell, which could
        // change it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        Tell(QStringLiteral("%1\nThe folder cannot be read: %2.").arg(DisplayName(*real), reason), false);
        return false;
    }
    // m_folder changes only after the folder was read, so a failed entry leaves the previous
    // folder and listing in place.
    m_folder = *real;

    // Folders first, then files, each by name as a person reads it; names
    // starting with a dot stay hidden, as in the desktop's file dialogs.
    std::vector<const FolderEntry*> shown;
    for (const FolderEntry& entry : *entries)
        if (entry.name.front() != '.')
            shown.push_back(&entry);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // Folders sort before files. Within each group the collator ignores case and compares digit
    // runs by value, so "log2" comes before "log10". Names it finds equal, such as names that
    // became the same display text, are ordered by their raw bytes, so the order is total.
    std::stable_sort(shown.begin(), shown.end(), [&](const FolderEntry* a, const FolderEntry* b) {
        if (a->isFolder != b->isFolder)
            return a->isFolder;
        const int order = collator.compare(DisplayName(a->name), DisplayName(b->name));
        return order != 0 ? order < 0 : a->name < b->name;
    });

    m_list->clear();
    const QLocale locale;
    const QMimeDatabase mimeTypes;
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon, nullptr, this);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon, nullptr, this);
    QList<QTreeWidgetItem*> items;
    for (const FolderEntry* entry : shown) {
        auto* item = new QTreeWidgetItem;
        const QString name = DisplayName(entry->name);
        item->setText(kName, name);
        item->setIcon(kName, entry->isFolder ? folderIcon : fileIcon);
        item->setData(kName, kBytesRole, Bytes(entry->name));
        item->setData(kName, kFolderRole, entry->isFolder);
        if (entry->isFolder) {
            item->setText(kType, QStringLiteral("Folder"));
        } else {
            // Files show their size with one decimal in 1024-based units, right-aligned; folders
            // get no size, only the type "Folder".
            item->setText(kSize, locale.formattedDataSize(static_cast<qint64>(entry->size), 1,
                                                          QLocale::DataSizeTraditionalFormat));
            item->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
            // The type is looked up from the name's extension only; the file is never opened.
            item->setText(kType, mimeTypes.mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment());
        }
        item->setText(kModified, locale.toString(QDateTime::fromSecsSinceEpoch(entry->modified),
                                                 QLocale::ShortFormat));
        items.push_back(item);
    }
    m_list->addTopLevelItems(items);

    // "Look in" offers this folder and each folder above it.
    m_lookIn->clear();
    // The loop stops only after adding "/", so ParentFolder must eventually yield exactly "/". For
    // "/home/op/logs" the entries are "/home/op/logs", "/home/op", "/home" and "/", each item
    // carrying the folder's bytes as data.
    for (std::string f = m_folder;; f = ParentFolder(f)) {
        m_lookIn->addItem(style()->standardIcon(QStyle::SP_DirIcon, nullptr, this), DisplayName(f), Bytes(f));
        if (f == "/")
            break;
    }
    // Entry 0 is always the folder now listed.
    m_lookIn->setCurrentIndex(0);
    return true;
}

void BuiltInFileDialog::LookInChosen(int index)
{
    // Index 0 is the folder already listed, so choosing it lists nothing again.
    if (index > 0)
        EnterFolder(Bytes(m_lookIn->itemData(index).toByteArray()));
}

void BuiltInFileDialog::ItemClicked(QTreeWidgetItem* item)
{
    // A folder never goes into the name box. A null item arrives when the list is cleared.
    if (!item || item->data(kName, kFolderRole).toBool())
        return;
    m_nameBytes = Bytes(item->data(kName, kBytesRole).toByteArray());
    m_name->setText(item->text(kName));
    m_nameShown = m_name->text();
}

void BuiltInFileDialog::ItemActivated(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (item->data(kName, kFolderRole).toBool()) {
        // The folder's raw bytes are joined to the current folder. The name box is cleared only
        // when entering succeeded; after a failure it keeps its text.
        if (EnterFolder(JoinPath(m_folder, Bytes(item->data(kName, kBytesRole).toByteArray()))))
            m_name->clear();
        return;
    }
    // A file is first taken into the name box with its bytes, so Choose reads its true name
    // through TypedName.
    ItemClicked(item);
    Choose();
}

std::string BuiltInFileDialog::TypedName() const
{
    // Unchanged text returns the stored bytes: a listed name holding a byte that is not valid
    // UTF-8 shows U+FFFD but still comes back as the original byte. Edited text is taken as UTF-8
    // and has its tilde expanded.
    if (m_name->text() == m_nameShown)
        return m_nameBytes;
    return ExpandHome(Bytes(m_name->text().toUtf8()));
}

void BuiltInFileDialog::Choose()
{
    const std::string name = TypedName();
    // With an empty name, accepting enters a selected folder and otherwise does nothing.
    if (name.empty()) {
        if (QTreeWidgetItem* item = m_list->currentItem(); item && item->data(kName, kFolderRole).toBool())
            ItemActivated(item);
        return;
    }
    const std::string path = JoinPath(m_folder, name);
    // A name that turns out to be a folder is entered in both modes and is never returned as the
    // chosen path.
    if (IsFolder(path)) {
        if (EnterFolder(path))
            m_name->clear();
        return;
    }
    const QString shown = DisplayName(name);
    if (m_mode == Mode::Open) {
        if (!PathExists(path)) {
            Tell(QStringLiteral("%1\nFile not found.\nPlease verify the correct file name was given.").arg(shown),
                 false);
            return;
        }
    } else {
        // The file goes into a folder that exists: nothing is created on the
        // way, and a mistyped folder is caught here, not after the save failed.
        const std::string folder = FolderOf(path);
        if (!IsFolder(folder)) {
            Tell(QStringLiteral("%1\nThe folder %2 does not exist.\nPlease verify the correct folder name was given.")
                     .arg(shown, DisplayName(folder)),
                 false);
            return;
        }
        // Replacing needs an explicit Yes; answering No keeps the dialog open.
        if (PathExists(path)
            && !Tell(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(shown), true))
            return;
    }
    // m_chosen is set only here, right before accept, so ChosenPath stays empty after Cancel or
    // any refusal.
    m_chosen = path;
    accept();
}

bool BuiltInFileDialog::Tell(const QString& text, bool question)
{
    // A set asker replaces both kinds of message box; for a plain message its answer is returned,
    // and no caller uses it.
    if (m_ask)
        return m_ask(text, question);
    if (!question) {
        QMessageBox::warning(this, windowTitle(), text);
        return false;
    }
    // No is the default button, so pressing Enter at the question does not replace the file.
    return QMessageBox::warning(this, windowTitle(), text,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool BuiltInFileDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter in the list act on the current row: a folder is entered and a file is
    // chosen. Returning true keeps the key from also reaching the dialog's default button, which
    // would act on the name box instead.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ItemActivated(m_list->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
