// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the picture of the main window for the documentation
// (docs/images/main-window.png): the window with a short contest log, one
// recent file, the Num Lock pane lit and the mouse resting on the Add QSO
// button, drawn offscreen at a fixed size. packaging/window-picture.sh
// builds and runs it.
//
// Usage: vorlisk_window_picture OUTPUT.png [--dark]
//   --dark  draws the window with a dark palette
#include "frame/CMainFrame.h"
#include "frame/LockIndicators.h"
#include "framework/CommandIds.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <cstring>

namespace {

QPalette DarkPalette()
{
    QPalette palette(QColor(53, 53, 53), QColor(40, 40, 40));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    return palette;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || (argc > 2 && std::strcmp(argv[2], "--dark") != 0) || argc > 3) {
        std::fprintf(stderr, "Usage: %s OUTPUT.png [--dark]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    CMainFrame frame;
    if (argc > 2)
        frame.setPalette(DarkPalette());
    // A plain text widget stands in for the log view: the picture shows the
    // frame's menus, bars and panes around a log.
    auto* view = new QPlainTextEdit;
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setPlainText("START-OF-LOG: 3.0\r\nCALLSIGN: DL1ABC\r\nCONTEST: CQ-WW-CW\r\n"
                       "QSO: 14025 CW 2024-11-23 0001 DL1ABC        599 001    K1XYZ         599 005\r\n"
                       "QSO: 14025 CW 2024-11-23 0002 DL1ABC        599 002    W2AB          599 017\r\n"
                       "QSO:  7010 CW 2024-11-23 0004 DL1ABC        599 003    JA1QRZ        599 102\r\n");
    frame.SetView(view);
    frame.SetRecentFiles({"&1 cqww.log"});
    frame.Locks()->SetReader([] { return LockState{false, true, false}; });
    frame.resize(720, 300);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame)) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    auto* button = qobject_cast<QToolButton*>(frame.ToolBar()->widgetForAction(frame.Action(ID_ADD_QSO)));
    if (button)
        QTest::mouseMove(button, button->rect().center());
    if (!frame.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
