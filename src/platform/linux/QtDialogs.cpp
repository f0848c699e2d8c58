#include "platform/linux/QtDialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

// A box belongs to its window while the user sees it. While that window is
// hidden or minimized the box stands on its own, since a window manager may
// keep the dialogs of a minimized window out of sight too; the alarm's
// message must be seen all the same.
QWidget* seen(QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized() ? window : nullptr;
}

} // namespace

QWidget* QtDialogs::parentFor(const QObject* owner) const
{
    // A box about another window never falls back to the main window: that
    // would bring the main window up over the one the box is about.
    if (owner)
        return seen(qobject_cast<QWidget*>(const_cast<QObject*>(owner)));
    return seen(m_parent);
}

void QtDialogs::message(const QString& text, const QString& title, Icon icon, const QObject* owner)
{
    QMessageBox box(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, title,
                    text, QMessageBox::Ok, parentFor(owner));
    box.setObjectName(QStringLiteral("messageBox"));
    // Messages quote names from outside (folders, device replies): a name
    // that looks like markup must show as it is.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString QtDialogs::input(const QString& prompt, const QString& title, const QString& defaultText,
                         const QObject* owner)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentFor(owner), title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}
