// Replays the inputs kept for a fuzz target in the ordinary test build (its
// compiler, its sanitizers): every file under the folders named on the
// command line goes once through the target's entry point, in name order.
// An input that stops the target ends the process with the sanitizer's
// report or a trap, which fails the test; the input's name is printed
// before it runs.

#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Only some targets prepare the process.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder> ...\n", argv[0]);
        return 2;
    }
    QStringList inputs;
    for (int index = 1; index < argc; ++index) {
        QDirIterator files(QString::fromLocal8Bit(argv[index]), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            inputs.append(files.next());
    }
    inputs.sort();
    // A corpus that went missing must not pass as a clean one.
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no inputs under the folders given\n");
        return 1;
    }
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const QString& name : inputs) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
            return 1;
        }
        const QByteArray data = file.readAll();
        std::printf("%s (%d bytes)\n", qPrintable(name), static_cast<int>(data.size()));
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.constData()),
                               static_cast<std::size_t>(data.size()));
    }
    std::printf("%d inputs replayed\n", static_cast<int>(inputs.size()));
    return 0;
}
