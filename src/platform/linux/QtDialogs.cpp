#include "platform/linux/QtDialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

// A box belongs to the main window while the user sees it. While that window
// is hidden or minimized the box stands on its own, since a window manager
// may keep the dialogs of a minimized window out of sight too; the alarm's
// message must be seen all the same.
QWidget* owner(QWidget* parent)
{
    return parent && parent->isVisible() && !parent->isMinimized() ? parent : nullptr;
}

} // namespace

void QtDialogs::message(const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, title,
                    text, QMessageBox::Ok, owner(m_parent));
    box.setObjectName(QStringLiteral("messageBox"));
    // Messages quote names from outside (folders, device replies): a name
    // that looks like markup must show as it is.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString QtDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner(m_parent), title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}
