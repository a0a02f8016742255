// A system whose kernel refuses to send file pages to a socket and to splice: both ends copy
// through their own memory instead, and the files still arrive whole.

#include "device_to_device.h"

#include <QTest>

#include <cerrno>
#include <cstddef>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/sendfile.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace wendrift;
using namespace wendrift::test;

namespace {

// From here on, every thread of this process gets EINVAL from sendfile() and splice(), as
// from a file system that does not support them.
bool refuseKernelCopies() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_sendfile, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_splice, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) ==
               0;
}

} // namespace

class CopyingFallbackTest : public DeviceToDevice {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        QVERIFY(refuseKernelCopies());
        errno = 0;
        QCOMPARE(::sendfile(STDOUT_FILENO, STDIN_FILENO, nullptr, 1), -1);
        QCOMPARE(errno, EINVAL);
        startReceiver();
    }

    void filesArriveByCopy() {
        const QString from = m_root.filePath(QStringLiteral("files"));
        QVERIFY(QDir().mkpath(from));
        QList<FileSource> files;
        for (const qint64 size : {qint64(0), qint64(64 * 1024 + 1), qint64(5 * 1024 * 1024)}) {
            const QString path = writeFile(from + QStringLiteral("/%1.bin").arg(size),
                                           randomBytes(size, quint32(size)));
            files.append(FileSource::fromPath(path));
        }
        const QList<TransferItemPtr> sent = sendAccepted(files);
        QCOMPARE(statusNames(sent), QStringList(files.size(), QStringLiteral("completed")));
        QCOMPARE(statusNames(records()), QStringList(files.size(), QStringLiteral("completed")));
        for (const FileSource &file : std::as_const(files))
            QVERIFY2(
                sameContent(*file.path, m_receiver->saveFolder() + QLatin1Char('/') + file.name),
                qPrintable(file.name));
    }
};

QTEST_GUILESS_MAIN(CopyingFallbackTest)
#include "tst_copying_fallback.moc"
