// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qso/CQsoDlg.h"

#include "framework/DataExchange.h"
#include "framework/DialogResult.h"
#include "framework/DialogUnits.h"
#include "qso/FieldValidators.h"
#include "qso/TimeStep.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace {

enum class Kind { Label, UpperCaseEdit, DigitsEdit, Button, DefaultButton, DropList };

// One control of the dialog: kind, number (0 for labels), text, position and
// size in dialog units, and the name an assistive tool reads for it. The
// order is the creation order and, for the controls that take the focus,
// the tab order.
struct ControlTemplate {
    Kind kind;
    int number;
    const char* text;
    int x, y, width, height;
    const char* accessibleName;
};

// The buttons that end a dialog elsewhere carry its result numbers here too.
constexpr int kCloseButton = IDCANCEL;
constexpr int kAddButton = IDOK;

constexpr std::array kControls{
    ControlTemplate{Kind::Label, 0, "Rcvd", 6, 69, 20, 8, nullptr},
    ControlTemplate{Kind::UpperCaseEdit, IDC_RCVD_CALL, "", 32, 68, 44, 12, "Rcvd call"},
    ControlTemplate{Kind::UpperCaseEdit, IDC_RCVD_OBL, "", 82, 68, 23, 12, "Rcvd Obl"},
    ControlTemplate{Kind::DigitsEdit, IDC_RCVD_NR, "", 111, 68, 40, 12, "Rcvd serial nr"},
    ControlTemplate{Kind::Button, kCloseButton, "Close", 3, 89, 50, 14, "Close"},
    ControlTemplate{Kind::Button, IDC_PLUS, "&+", 58, 89, 18, 14, "Time plus one minute"},
    ControlTemplate{Kind::Button, IDC_MINUS, "&-", 78, 89, 18, 14, "Time minus one minute"},
    ControlTemplate{Kind::DefaultButton, kAddButton, "Add", 101, 89, 50, 14, "Add"},
    ControlTemplate{Kind::Label, 0, "Date", 23, 3, 18, 8, nullptr},
    ControlTemplate{Kind::UpperCaseEdit, IDC_DATE, "", 3, 14, 50, 12, "Date"},
    ControlTemplate{Kind::Label, 0, "Time", 59, 3, 18, 8, nullptr},
    ControlTemplate{Kind::DigitsEdit, IDC_TIME, "", 54, 14, 26, 12, "Time"},
    ControlTemplate{Kind::Label, 0, "Freq:", 95, 3, 17, 8, nullptr},
    // Lists: the height is the dropped-down height; closed, a list is as high
    // as an edit field.
    ControlTemplate{Kind::DropList, IDC_FREQ, "", 81, 14, 40, 74, "Freq"},
    ControlTemplate{Kind::Label, 0, "Mode", 134, 3, 17, 8, nullptr},
    ControlTemplate{Kind::DropList, IDC_MODE, "", 122, 14, 29, 74, "Mode"},
    ControlTemplate{Kind::Label, 0, "CALL", 43, 39, 18, 8, nullptr},
    ControlTemplate{Kind::UpperCaseEdit, IDC_SENT_CALL, "", 32, 50, 44, 12, "Sent call"},
    ControlTemplate{Kind::Label, 0, "Obl", 88, 39, 12, 8, nullptr},
    ControlTemplate{Kind::UpperCaseEdit, IDC_SENT_OBL, "", 82, 50, 24, 12, "Sent Obl"},
    ControlTemplate{Kind::Label, 0, "Serial nr", 119, 39, 26, 8, nullptr},
    ControlTemplate{Kind::DigitsEdit, IDC_SENT_NR, "", 111, 50, 40, 12, "Sent serial nr"},
    ControlTemplate{Kind::Label, 0, "Sent:", 7, 52, 16, 8, nullptr},
};

constexpr int kDialogWidth = 155;
constexpr int kDialogHeight = 106;
// The grid's right edge: the fields of the right-hand column end here, four
// units in from the dialog's edge.
constexpr int kGridRight = 151;
constexpr int kClosedListHeight = 12;

} // namespace

CQsoDlg::CQsoDlg(QWidget* parent) : QDialog(parent)
{
    // A fixed dialog with a caption and a close box; no help or resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("QSO"));
    setSizeGripEnabled(false);
    CreateControls();
    SetDialogFont(DefaultDialogFont());
    // The access keys of + and - are watched on the dialog too, for the
    // moments when no control has the focus.
    installEventFilter(this);
}

QFont CQsoDlg::DefaultDialogFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(8);
    return font;
}

void CQsoDlg::CreateControls()
{
    QWidget* previousTabStop = nullptr;
    for (const ControlTemplate& t : kControls) {
        const QString text = QString::fromLatin1(t.text);
        QWidget* control = nullptr;
        switch (t.kind) {
        case Kind::Label: {
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            control = label;
            break;
        }
        case Kind::UpperCaseEdit:
        case Kind::DigitsEdit: {
            auto* edit = new QLineEdit(this);
            // No length limit: the field takes as much as the operator types.
            edit->setMaxLength(std::numeric_limits<int>::max());
            if (t.kind == Kind::UpperCaseEdit)
                edit->setValidator(new UpperCaseValidator(*edit));
            else
                edit->setValidator(new DigitsValidator(*edit));
            if (!m_firstField)
                m_firstField = edit;
            control = edit;
            break;
        }
        case Kind::Button:
        case Kind::DefaultButton: {
            auto* button = new QPushButton(text, this);
            // Enter presses the button that has the focus, else the default.
            button->setAutoDefault(true);
            if (t.kind == Kind::DefaultButton) {
                button->setDefault(true);
                m_addButton = button;
            }
            if (t.number == kAddButton)
                connect(button, &QPushButton::clicked, this, &CQsoDlg::OnOK);
            else if (t.number == kCloseButton)
                connect(button, &QPushButton::clicked, this, &QDialog::reject);
            else if (t.number == IDC_PLUS)
                connect(button, &QPushButton::clicked, this, [this] { OnStepTime(+1); });
            else if (t.number == IDC_MINUS)
                connect(button, &QPushButton::clicked, this, [this] { OnStepTime(-1); });
            control = button;
            break;
        }
        case Kind::DropList: {
            auto* list = new QComboBox(this);
            list->setEditable(false);
            list->setInsertPolicy(QComboBox::NoInsert);
            control = list;
            break;
        }
        }
        m_controls.push_back(control);
        if (t.number != 0)
            SetControlNumber(*control, t.number);
        if (t.accessibleName)
            control->setAccessibleName(QString::fromLatin1(t.accessibleName));
        if (t.kind != Kind::Label) {
            control->setFocusPolicy(Qt::StrongFocus);
            control->installEventFilter(this);
            if (previousTabStop)
                setTabOrder(previousTabStop, control);
            previousTabStop = control;
        }
    }
}

void CQsoDlg::SetDialogFont(const QFont& font)
{
    setFont(font);
    PlaceControls();
}

void CQsoDlg::PlaceControls()
{
    const DialogUnits units(font());
    const QFontMetrics metrics(font());
    const int gridRight = units.ToPixelsX(kGridRight);
    for (std::size_t i = 0; i < kControls.size() && i < m_controls.size(); ++i) {
        const ControlTemplate& t = kControls[i];
        const int height = t.kind == Kind::DropList ? kClosedListHeight : t.height;
        QRect rect = units.ToPixels(t.x, t.y, t.width, height);
        if (t.kind == Kind::Label) {
            // In a fixed-pitch font "Serial nr", "Freq:" and "Sent:" are wider
            // than their places; each has free room to its right, so the label
            // grows to show its whole text. One that would pass the grid's
            // right edge moves left just enough to end there, so that it keeps
            // the same margin to the dialog's edge as the fields below it.
            const int needed = metrics.horizontalAdvance(QString::fromLatin1(t.text));
            if (needed > rect.width()) {
                rect.setWidth(needed);
                if (rect.left() + rect.width() > gridRight)
                    rect.moveLeft(std::max(0, gridRight - rect.width()));
            }
        }
        m_controls[i]->setGeometry(rect);
    }
    setFixedSize(units.ToPixelsX(kDialogWidth), units.ToPixelsY(kDialogHeight));
}

QWidget* CQsoDlg::Control(int number) const
{
    return FindControl(*this, number);
}

void CQsoDlg::DoDataExchange(DataExchange& dx)
{
    QsoRecord& r = m_record;
    DDX_CBIndex(dx, IDC_FREQ, r.m_nBand);
    DDX_Text(dx, IDC_RCVD_CALL, r.m_strRcvdCall);
    DDX_Text(dx, IDC_DATE, r.m_strDate);
    DDX_Text(dx, IDC_SENT_CALL, r.m_strSentCall);
    DDX_Text(dx, IDC_RCVD_NR, r.m_strRcvdNr);
    DDX_Text(dx, IDC_RCVD_OBL, r.m_strRcvdObl);
    DDX_Text(dx, IDC_SENT_NR, r.m_strSentNr);
    DDX_Text(dx, IDC_SENT_OBL, r.m_strSentObl);
    DDX_Text(dx, IDC_TIME, r.m_strTime);
    DDX_CBIndex(dx, IDC_MODE, r.m_nMode);
}

bool CQsoDlg::UpdateData(bool saveAndValidate)
{
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

bool CQsoDlg::FillLists()
{
    const auto fill = [this](int number, const auto& items) {
        auto* list = qobject_cast<QComboBox*>(Control(number));
        if (!list)
            return false;
        list->clear();
        for (const std::string_view item : items)
            list->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
        return list->count() == static_cast<int>(items.size());
    };
    return fill(IDC_FREQ, kFrequencyItems) && fill(IDC_MODE, kModeItems);
}

bool CQsoDlg::OnInitDialog()
{
    if (!FillLists() || !UpdateData(false))
        return false;
    // Every opening starts as a fresh window would: Add is the default
    // button and the received call has the focus.
    if (m_addButton)
        m_addButton->setDefault(true);
    if (m_firstField)
        m_firstField->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CQsoDlg::Open()
{
    if (!OnInitDialog())
        return false;
    setWindowModality(Qt::ApplicationModal);
    show();
    return true;
}

void CQsoDlg::SetRecord(const QsoRecord& record)
{
    m_record = record;
    // Each contact starts as a fresh opening would. A window that can no
    // longer be prepared ends the dialog rather than showing stale values.
    if (isVisible() && !OnInitDialog())
        reject();
}

namespace {
// Alt with "+" or "-" (main keys or keypad, with or without the Shift that
// "+" needs on many layouts): the access key of the "&+" or "&-" button.
// Returns the step direction, or 0 for any other key.
int StepKeyDirection(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers chord =
        key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (chord != Qt::AltModifier)
        return 0;
    if (key.key() == Qt::Key_Plus)
        return +1;
    if (key.key() == Qt::Key_Minus)
        return -1;
    return 0;
}
} // namespace

bool CQsoDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The access keys of "&+" and "&-" step the time at once, on every press
    // however fast they come, and leave the focus where it was so that the
    // operator types on in the same field. The toolkit's own handling of an
    // access key would move the focus to the button and click it with a
    // delay, dropping any press that comes while that click is pending.
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed here, the key comes as a key press below instead of going
        // to the buttons' shortcuts.
        if (StepKeyDirection(*static_cast<QKeyEvent*>(event)) != 0) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (const int direction = StepKeyDirection(*static_cast<QKeyEvent*>(event))) {
            PressStepButton(direction);
            return true;
        }
        break;
    case QEvent::Shortcut:
        // Should the shortcut reach a button all the same, it steps at once too.
        if (watched == Control(IDC_PLUS) || watched == Control(IDC_MINUS)) {
            PressStepButton(watched == Control(IDC_PLUS) ? +1 : -1);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void CQsoDlg::PressStepButton(int direction)
{
    auto* button = qobject_cast<QPushButton*>(Control(direction > 0 ? IDC_PLUS : IDC_MINUS));
    if (!button || !button->isEnabled())
        return;
    OnStepTime(direction);
    // The button shows itself pressed for a moment; the step does not wait
    // for that, and a further press only makes the moment longer.
    button->setDown(true);
    if (!m_releaseTimer) {
        m_releaseTimer = new QTimer(this);
        m_releaseTimer->setSingleShot(true);
        connect(m_releaseTimer, &QTimer::timeout, this, [this] {
            for (int number : {IDC_PLUS, IDC_MINUS})
                if (auto* b = qobject_cast<QPushButton*>(Control(number)))
                    b->setDown(false);
        });
    }
    m_releaseTimer->start(kPressedLookMs);
}

void CQsoDlg::OnOK()
{
    if (UpdateData(true))
        emit AddPressed(m_record);
}

void CQsoDlg::OnStepTime(int direction)
{
    // Read first so that whatever was typed just before is kept.
    UpdateData(true);
    StepTime(m_record, direction);
    UpdateData(false);
}
