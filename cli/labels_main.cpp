// zipsearch-labels: zipsearch-cli --labels, a program of its own because
// it paints with Qt, which the searches need not load. zipsearch-cli checks
// the arguments and hands them on; they are read again here the same way.

#include <unistd.h>

#include <QFile>
#include <QGuiApplication>
#include <cerrno>
#include <span>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/data_info.h"
#include "cli/labels.h"
#include "engine/data_folder.h"
#include "messages/messages.h"

namespace {

// Qt's notes on its own set-up (a runtime folder, a platform) are not the
// user's business; its failures are.
void reportQtFailures(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        zipsearch::cli::report(message.toStdString());
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zipsearch;
    qInstallMessageHandler(reportQtFailures);
    // Qt takes its own options out of the arguments; these are the user's.
    const std::vector<char*> arguments(argv + 1, argv + argc);
    cli::Request request;
    try {
        request = cli::parseCommandLine(arguments);
    } catch (const cli::UsageError& error) {
        cli::report(error.what());
        return 2;
    }
    // Fonts are found without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArguments = 1;
    const QGuiApplication application(qtArguments, argv);

    const std::string directory =
        request.dataDirectory.empty() ? dataDirectory() : request.dataDirectory;
    cli::noteStaleData(directory);
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        cli::report(messages::format(messages::tr("cannot write to standard output: {1}"),
                                     {out.errorString().toStdString()}));
        return 2;
    }
    const cli::Outcome outcome = cli::printLabels(directory, request, out);
    // Every write is checked, the last and the close too, so that a full
    // disk is never reported as a PDF written.
    const bool written = out.flush() && out.error() == QFileDevice::NoError;
    const QString failure = out.errorString();
    out.close();
    if (!written || ::close(STDOUT_FILENO) != 0) {
        cli::report(messages::format(messages::tr("cannot write to standard output: {1}"),
                                     {written ? messages::reason(errno) : failure.toStdString()}));
        return 2;
    }
    return outcome == cli::Outcome::kFound ? 0 : outcome == cli::Outcome::kNotFound ? 1 : 2;
}
