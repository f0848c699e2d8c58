#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Readers for the small text files and names the Linux system facts come
// from. None of them throws; what cannot be read or understood is empty.
namespace factfiles {

// The whole file, read to its end (at most a few megabytes); empty when it
// cannot be opened.
std::optional<QByteArray> readFile(const QString& path);

// udev writes characters outside a safe set as "\xHH" in its link names.
QString udevDecoded(const QString& name);

// A file system UUID as a 32-bit serial number: a FAT or exFAT volume ID
// ("ABCD-1234") is one already; of a 64-bit NTFS serial the low half counts,
// as other systems show it; of a 128-bit UUID the first eight digits.
std::optional<std::uint32_t> serialFromUuid(const QString& uuid);

// The value of NAME=VALUE in a file of shell-style assignments (os-release,
// /etc/default/keyboard), with its quotes removed.
std::optional<QString> assignment(const QByteArray& text, const QByteArray& name);

// The number of processors in a kernel CPU list: "0-3,6" counts five.
std::optional<std::uint32_t> countRanges(const QByteArray& text);

} // namespace factfiles
