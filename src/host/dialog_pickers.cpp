/*
 * Runs Qt's file dialogs from coroutines. Each picker sets up a dialog in its own coroutine frame,
 * waits in a shared helper for it to finish, and reads the selection only after it was accepted.
 * Cancelling gives an empty list for files and nullopt for a folder.
 */
#include "dialog_pickers.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QFileDialog>

#include <memory>

namespace wendrift {

namespace {

// Opens the dialog over the whole application and waits until it is closed; answers
// whether the user chose something.
QCoro::Task<bool> chosenIn(QFileDialog &dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.open();
    // The dialog is held by reference across this wait, which works because the awaiting picker's
    // frame owns it.
    const int result = co_await qCoro(&dialog, &QDialog::finished);
    co_return result == QDialog::Accepted;
}

} // namespace

QCoro::Task<QList<FileSource>> DialogFilePicker::pickFiles() {
    QFileDialog dialog(nullptr,
                       QCoreApplication::translate("DialogPickers", "Select files to send"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QList<FileSource> files;
    if (!co_await chosenIn(dialog))
        co_return files;
    const QStringList paths = dialog.selectedFiles();
    for (const QString &path : paths)
        files.append(FileSource::fromPath(path));
    co_return files;
}

QCoro::Task<std::optional<QString>> DialogFolderPicker::pickFolder(const QString &startFolder) {
    QFileDialog dialog(nullptr, QCoreApplication::translate("DialogPickers", "Select a folder"),
                       startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!co_await chosenIn(dialog))
        co_return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // first() must not be called on an empty list.
    if (chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.first();
}

} // namespace wendrift
