// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/CVorliskView.h"

#include "log/LogLimits.h"
#include "log/LogSize.h"
#include "qso/QsoEntry.h"
#include "view/LogViewAccessible.h"
#include "view/SegmentStyles.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cstring>
#include <string>

namespace {
// A key of the editor's key map: key code and modifiers in one number.
constexpr unsigned long Key(int key, int modifiers = 0)
{
    return static_cast<unsigned long>(key) | (static_cast<unsigned long>(modifiers) << 16);
}

constexpr int kShift = QsciScintillaBase::SCMOD_SHIFT;
constexpr int kCtrl = QsciScintillaBase::SCMOD_CTRL;
} // namespace

CVorliskView::CVorliskView(QWidget* parent)
    : QsciScintillaBase(parent)
    , m_font(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
    ConfigureEditor();
    ConfigureKeys();
    ApplyFont();
    InstallAccessibility();
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                if ((type & SC_MOD_INSERTCHECK) && m_programChange == 0)
                    LimitInsertion(length);
                const auto at = static_cast<std::size_t>(position);
                const auto bytes = static_cast<std::size_t>(std::max(length, 0));
                if (type & SC_MOD_BEFOREINSERT)
                    m_accessibility.BeforeChange(at, 0, bytes);
                if (type & SC_MOD_BEFOREDELETE)
                    m_accessibility.BeforeChange(at, bytes, 0);
                if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))
                    emit TextChanging();
            });
    // The first change after the text was put in or saved leaves the editor's
    // save point: that is the operator's edit that makes the log modified.
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, [this] {
        if (m_programChange == 0)
            emit ModifiedByUser();
    });
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this,
            [this](int position) { StyleSegments(static_cast<std::size_t>(std::max(position, 0))); });
    connect(this, &QsciScintillaBase::SCN_PAINTED, this, [this] {
        if (m_keepCaretInView)
            KeepCaretInView();
    });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT)) {
            emit EditStateChanged();
            m_accessibility.SelectionMayHaveMoved();
        }
    });
    m_accessibility.Start();
}

void CVorliskView::ConfigureEditor()
{
    // Bytes in, bytes out: the locale's UTF-8, invalid sequences kept as they are.
    Send(SCI_SETCODEPAGE, SC_CP_UTF8);
    // Enter adds CR LF; line ends already in the text are never converted.
    // (Text from the clipboard and from drops is put in by the view itself,
    // which keeps the bytes of its own text and gives other programs' text
    // CR LF line ends.)
    Send(SCI_SETEOLMODE, SC_EOL_CRLF);
    // Lines wrap at the window edge; there is no sideways scrolling. The
    // vertical scroll bar is always there, however short the log.
    Send(SCI_SETHSCROLLBAR, 0);
    Send(SCI_SETVSCROLLBAR, 1);
    SetWrapping(true);
    // A plain edit control: no margins, numbers, folding, styling or popup menu.
    for (int margin = 0; margin < 5; ++margin)
        Send(SCI_SETMARGINWIDTHN, static_cast<unsigned long>(margin), 0);
    Send(SCI_SETMARGINLEFT, 0, 2);
    Send(SCI_SETMARGINRIGHT, 0, 2);
    Send(SCI_USEPOPUP, 0);
    Send(SCI_SETUSETABS, 1);
    Send(SCI_SETTABINDENTS, 0);
    Send(SCI_SETBACKSPACEUNINDENTS, 0);
    Send(SCI_SETMULTIPLESELECTION, 0);
    Send(SCI_SETADDITIONALSELECTIONTYPING, 0);
    // Only the insertion check and the notices before a change are asked
    // for. The notices after a change would make the editor's accessibility
    // layer count the characters from the start of the log to the change: a
    // whole-log scan per keystroke. The ones before it carry no text and cost
    // nothing; every insertion and deletion (undo included) sends one, and
    // the recovery copy and a screen reader (LogAccessibility) both use them.
    Send(SCI_SETMODEVENTMASK, SC_MOD_INSERTCHECK | SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    // Lay out only what is on screen; wrapping of the rest happens when idle.
    Send(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
}

void CVorliskView::ConfigureKeys()
{
    // The editor's own key map knows far more than an edit control (select all,
    // line duplication, case changes, zoom, redo ...). Start from nothing and
    // give back only the keys of a plain edit control. Clipboard and undo keys
    // belong to the main window's accelerators.
    Send(SCI_CLEARALLCMDKEYS);
    struct Binding {
        unsigned long key;
        unsigned int command;
    };
    const Binding bindings[] = {
        {Key(SCK_LEFT), SCI_CHARLEFT},
        {Key(SCK_LEFT, kShift), SCI_CHARLEFTEXTEND},
        {Key(SCK_LEFT, kCtrl), SCI_WORDLEFT},
        {Key(SCK_LEFT, kCtrl | kShift), SCI_WORDLEFTEXTEND},
        {Key(SCK_RIGHT), SCI_CHARRIGHT},
        {Key(SCK_RIGHT, kShift), SCI_CHARRIGHTEXTEND},
        {Key(SCK_RIGHT, kCtrl), SCI_WORDRIGHT},
        {Key(SCK_RIGHT, kCtrl | kShift), SCI_WORDRIGHTEXTEND},
        {Key(SCK_UP), SCI_LINEUP},
        {Key(SCK_UP, kShift), SCI_LINEUPEXTEND},
        {Key(SCK_DOWN), SCI_LINEDOWN},
        {Key(SCK_DOWN, kShift), SCI_LINEDOWNEXTEND},
        {Key(SCK_HOME), SCI_HOMEDISPLAY},
        {Key(SCK_HOME, kShift), SCI_HOMEDISPLAYEXTEND},
        {Key(SCK_HOME, kCtrl), SCI_DOCUMENTSTART},
        {Key(SCK_HOME, kCtrl | kShift), SCI_DOCUMENTSTARTEXTEND},
        {Key(SCK_END), SCI_LINEENDDISPLAY},
        {Key(SCK_END, kShift), SCI_LINEENDDISPLAYEXTEND},
        {Key(SCK_PRIOR), SCI_PAGEUP},
        {Key(SCK_PRIOR, kShift), SCI_PAGEUPEXTEND},
        {Key(SCK_NEXT), SCI_PAGEDOWN},
        {Key(SCK_NEXT, kShift), SCI_PAGEDOWNEXTEND},
        {Key(SCK_BACK), SCI_DELETEBACK},
        {Key(SCK_BACK, kShift), SCI_DELETEBACK},
        {Key(SCK_DELETE), SCI_CLEAR},
        {Key(SCK_RETURN), SCI_NEWLINE},
        {Key(SCK_RETURN, kShift), SCI_NEWLINE},
    };
    for (const Binding& b : bindings) {
        Send(SCI_ASSIGNCMDKEY, b.key, static_cast<long>(b.command));
        m_mappedKeys.insert(b.key);
    }
}

void CVorliskView::SetWrapping(bool wrap)
{
    Send(SCI_SETWRAPMODE, wrap ? SC_WRAP_WORD : SC_WRAP_NONE);
    // Changing the wrap mode makes the editor set its scroll bars back to
    // "as needed".
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void CVorliskView::ApplyFont()
{
    const QByteArray family = m_font.family().toUtf8();
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, family.constData());
    const double points = m_font.pointSizeF() > 0 ? m_font.pointSizeF() : 10.0;
    Send(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, static_cast<long>(points * 100));
    Send(SCI_STYLESETBOLD, STYLE_DEFAULT, 0);
    Send(SCI_STYLESETITALIC, STYLE_DEFAULT, 0);
    const QPalette pal = palette();
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, pal.color(QPalette::Text));
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, pal.color(QPalette::Base));
    Send(SCI_STYLECLEARALL);
    SendScintilla(SCI_SETSELFORE, 1, pal.color(QPalette::HighlightedText));
    SendScintilla(SCI_SETSELBACK, 1, pal.color(QPalette::Highlight));
    SendScintilla(SCI_SETCARETFORE, pal.color(QPalette::Text));
    // Tab stops every 8 characters of the font.
    Send(SCI_SETTABWIDTH, 8);
}

void CVorliskView::OnInitialUpdate()
{
    m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ApplyFont();
    ShowStart();
}

void CVorliskView::ShowCaretAt(std::size_t anchor, std::size_t caret)
{
    // The editor's own caret movement (its Ctrl+End) first wraps every line
    // not wrapped yet, to know exactly where the caret is: right after a
    // large log was opened that is all of it, half a second. Placing the
    // selection scrolls with the line heights known so far; lines on screen
    // are wrapped when painted, and if that pushed the caret out of view
    // again, it is scrolled back after the paint.
    Send(SCI_SETSEL, anchor, static_cast<long>(caret));
    m_keepCaretInView = true;
}

void CVorliskView::KeepCaretInView()
{
    const long top = Send(SCI_GETFIRSTVISIBLELINE);
    Send(SCI_SCROLLCARET);
    // Settled once a paint no longer moves it.
    if (Send(SCI_GETFIRSTVISIBLELINE) == top)
        m_keepCaretInView = false;
}

void CVorliskView::StyleSegments(std::size_t upTo)
{
    // No lexer: the editor asks the view for styles up to `upTo`. They are
    // set from the last piece start before the styled text ends: within a
    // line, where the style last switched (SegmentStyles goes on from there
    // exactly as from the line's start), else the line's start. Restyling
    // from the line's start would make every key at the end of a line of a
    // megabyte restyle the whole line.
    upTo = std::min(upTo, static_cast<std::size_t>(Send(SCI_GETLENGTH)));
    const auto styledUpTo = static_cast<std::size_t>(Send(SCI_GETENDSTYLED));
    const std::size_t lineStart = LineStart(LineOfPosition(styledUpTo));
    std::size_t from = lineStart;
    char firstStyle = 0;
    // A switch is never more than a piece (and a character) back, except
    // within control characters, which are pieces of their own: there the
    // last styled byte's style simply goes on.
    const std::size_t lookBack = 4 * kSegmentBytes;
    if (styledUpTo - lineStart > lookBack) {
        from = styledUpTo;
        firstStyle = static_cast<char>(Send(SCI_GETSTYLEAT, styledUpTo - 1));
        for (std::size_t at = styledUpTo - 1; at > styledUpTo - lookBack; --at) {
            const auto style = static_cast<char>(Send(SCI_GETSTYLEAT, at));
            if (style != static_cast<char>(Send(SCI_GETSTYLEAT, at - 1))) {
                from = at;
                firstStyle = style;
                break;
            }
        }
    }
    if (from >= upTo)
        return;
    const std::string styles = SegmentStyles(Bytes(from, upTo), firstStyle);
    Send(SCI_STARTSTYLING, from, 0xFF);
    SendScintilla(SCI_SETSTYLINGEX, static_cast<uintptr_t>(styles.size()), styles.data());
}

void CVorliskView::ShowStart()
{
    // Caret and view to the start without the editor's "make the caret
    // visible" step: for a caret on a line not yet wrapped, that step wraps
    // every line of the log at once (over half a second at 1 MiB). This way
    // the lines on screen are wrapped when painted and the rest when idle.
    Send(SCI_SETEMPTYSELECTION, 0);
    Send(SCI_SETFIRSTVISIBLELINE, 0);
}

std::string_view CVorliskView::Text() const
{
    const long length = Send(SCI_GETLENGTH);
    if (length <= 0)
        return {};
    const char* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return {bytes, static_cast<std::size_t>(length)};
}

void CVorliskView::SetText(std::string_view text)
{
    ++m_programChange;
    Send(SCI_SETUNDOCOLLECTION, 0);
    const std::string_view old = Text();
    // Small changes at the end are made in place; anything else is a new text.
    constexpr std::size_t kSmallChange = 64 * 1024;
    const bool extendsOld = !old.empty() && text.size() >= old.size() &&
                            text.size() - old.size() <= kSmallChange &&
                            std::memcmp(text.data(), old.data(), old.size()) == 0;
    const bool cutsOld = !text.empty() && text.size() < old.size() &&
                         std::memcmp(text.data(), old.data(), text.size()) == 0;
    if (extendsOld) {
        // The new text only adds to the end (the end-of-log line on saving):
        // add just that, and the caret and scroll position stay where they are.
        const std::string_view tail = text.substr(old.size());
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(tail.size()), tail.data());
    } else if (cutsOld) {
        // The new text is the start of the old (the cut at the end-of-log marker).
        Send(SCI_DELETERANGE, text.size(), static_cast<long>(old.size() - text.size()));
    } else {
        // A new text altogether. Word wrap is switched off while it goes in:
        // inserting a large text into a wrapped view makes the editor track
        // every new line's wrapped height one by one; switching wrap back on
        // afterwards wraps lazily, only what is shown.
        SetWrapping(false);
        Send(SCI_CLEARALL);
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
        SetWrapping(true);
        ShowStart();
    }
    // Undo steps recorded before a change the program made behind them would
    // no longer fit the text: a replaced text starts a new undo history.
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SETUNDOCOLLECTION, 1);
    --m_programChange;
    emit EditStateChanged();
}

bool CVorliskView::FitsTyping(std::size_t insertBytes, std::size_t removeStart, std::size_t removeEnd) const
{
    // Far from the limit the bytes themselves do not matter. Asking the
    // editor for all of them would move the gap it keeps at the last change
    // to the end: a pass over the log on every keystroke.
    const auto length = static_cast<std::size_t>(Send(SCI_GETLENGTH));
    removeEnd = std::min(removeEnd, length);
    const std::size_t size = length - (removeEnd - std::min(removeStart, removeEnd));
    if (size + kEndOfLogLine.size() <= kMaxLogBytes && insertBytes <= kMaxLogBytes - kEndOfLogLine.size() - size)
        return true;
    return LogFits(Text(), insertBytes, removeStart, removeEnd);
}

void CVorliskView::InstallAccessibility()
{
    // The editor's own accessible object counts the characters from the
    // start of the text on every caret move and change: milliseconds per
    // keystroke at the end of a 1 MiB log. The view has its own.
    // Factories installed last are asked first; the editor installs its own
    // when the first editor is built, so ours goes in after that, once.
    static const bool installed = [] {
        QAccessible::installFactory(LogViewAccessibleFactory);
        return true;
    }();
    (void)installed;
}

void CVorliskView::SetSavePoint() { Send(SCI_SETSAVEPOINT); }

void CVorliskView::LimitInsertion(int length)
{
    if (length <= 0 || FitsTyping(static_cast<std::size_t>(length)))
        return;
    // An insertion that does not fit is refused whole, with a beep and a
    // message: the operator sees that nothing went in, and no paste is ever
    // cut off somewhere in its middle.
    SendScintilla(SCI_CHANGEINSERTION, static_cast<uintptr_t>(0), "");
    ReportLimit();
}

void CVorliskView::ReportLimit()
{
    QApplication::beep();
    emit TextLimitReached();
}

bool CVorliskView::RefuseTyping(std::size_t bytes)
{
    // Typing is checked before it reaches the editor: refused there, an
    // insertion would still leave an empty undo step, mark the log modified
    // and remove the selection it was to replace. A rectangular selection is
    // left to the editor's own check.
    if (bytes == 0 || Send(SCI_SELECTIONISRECTANGLE) != 0)
        return false;
    const auto start = static_cast<std::size_t>(Send(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(Send(SCI_GETSELECTIONEND));
    if (FitsTyping(bytes, start, end))
        return false;
    ReportLimit();
    return true;
}

void CVorliskView::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier) && mods == Qt::NoModifier) {
        // Keypad plus is the Add QSO key, never a typed "+".
        emit AddQsoKey();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_End && (mods & ~Qt::ShiftModifier) == Qt::ControlModifier) {
        // Ctrl+End, Ctrl+Shift+End: to the end of the log (see ShowCaretAt).
        const auto end = static_cast<std::size_t>(Send(SCI_GETLENGTH));
        ShowCaretAt((mods & Qt::ShiftModifier) ? AnchorPosition() : end, end);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
        // Tab types a tab character, replacing any selection.
        if (!RefuseTyping(1))
            SendScintilla(SCI_REPLACESEL, static_cast<uintptr_t>(0), "\t");
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Insert ||
        e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        // With Ctrl, Alt or Meta held a key is a command, never typed text;
        // the commands the view knows are in its key map.
        const int scintillaModifiers = ((mods & Qt::ShiftModifier) ? SCMOD_SHIFT : 0) |
                                       ((mods & Qt::ControlModifier) ? SCMOD_CTRL : 0) |
                                       ((mods & Qt::AltModifier) ? SCMOD_ALT : 0);
        if (!IsMappedKey(e->key(), scintillaModifiers)) {
            e->ignore();
            return;
        }
    }
    // What the key will insert: Enter a line end, a key of the key map
    // nothing else, any other key its printable text.
    std::size_t bytes = 0;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(mods & ~Qt::ShiftModifier))
        bytes = 2; // CR LF
    else if (!IsMappedKey(e->key(), (mods & Qt::ShiftModifier) ? SCMOD_SHIFT : 0) && !e->text().isEmpty() &&
             e->text().front().isPrint())
        bytes = static_cast<std::size_t>(e->text().toUtf8().size());
    if (RefuseTyping(bytes)) {
        e->accept();
        return;
    }
    QsciScintillaBase::keyPressEvent(e);
}

void CVorliskView::inputMethodEvent(QInputMethodEvent* e)
{
    // A finished composition (dead keys, compose sequences, input methods)
    // is typing too. While a composition is still shown, the editor's own
    // check guards the text.
    if (e->preeditString().isEmpty() && e->replacementLength() == 0 &&
        RefuseTyping(static_cast<std::size_t>(e->commitString().toUtf8().size()))) {
        e->accept();
        return;
    }
    QsciScintillaBase::inputMethodEvent(e);
}

void CVorliskView::OnAddQso() { StartAddQsoCommand(*this, window()); }

bool CVorliskView::IsMappedKey(int qtKey, int scintillaModifiers)
{
    int modifiers = scintillaModifiers;
    const int key = commandKey(qtKey, modifiers);
    return key != 0 && m_mappedKeys.contains(Key(key, modifiers));
}

void CVorliskView::Undo()
{
    if (CanUndo())
        Send(SCI_UNDO);
}

bool CVorliskView::CanUndo() const { return Send(SCI_CANUNDO) != 0; }

bool CVorliskView::HasSelection() const { return Send(SCI_GETSELECTIONEMPTY) == 0; }
